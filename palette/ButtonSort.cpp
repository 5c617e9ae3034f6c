/*
 * Each handler passes the same event object on by reference, so whatever the element changes in it
 * reaches the sender. The element is looked up once, in Awake(); with none found there, the events
 * are dropped.
 */
#include "palette/ButtonSort.h"

#include "palette/ListElement.h"

using namespace platform;

void ButtonSort::Awake() { target = m_SortElement ? m_SortElement->GetComponent<ListElement>() : nullptr; }

void ButtonSort::OnPointerDown(PointerEventData& e) {
    if (ListElement* t = target.Get()) t->OnPointerDown(e);
}
void ButtonSort::OnPointerUp(PointerEventData& e) {
    if (ListElement* t = target.Get()) t->OnPointerUp(e);
}
void ButtonSort::OnPointerClick(PointerEventData& e) {
    if (ListElement* t = target.Get()) t->OnPointerClick(e);
}
void ButtonSort::OnBeginDrag(PointerEventData& e) {
    if (ListElement* t = target.Get()) t->OnBeginDrag(e);
}
void ButtonSort::OnDrag(PointerEventData& e) {
    if (ListElement* t = target.Get()) t->OnDrag(e);
}
void ButtonSort::OnEndDrag(PointerEventData& e) {
    if (ListElement* t = target.Get()) t->OnEndDrag(e);
}
