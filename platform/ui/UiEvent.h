#pragma once
// Events of user-interface controls (a button's click, a drop-down's new index, ...).
//
// The scene binds listeners in one of two ways:
//   button->m_OnClick.AddListener([] { ... });                                  // any callable
//   button->m_OnClick.AddListener(bar, &ButtonMode::OnClickButtonMode, 2);      // method + integer
//   button->m_OnClick.AddListener(browser, &FileBrowser::OnClickButtonFile, obj);  // method + object
// Bound targets and object arguments are held as handles: when the control is copied from a template
// they are redirected into the copy like every other reference inside the copied tree, and a listener
// whose target or argument has been destroyed is skipped.
#include <functional>
#include <vector>

#include "platform/core/Ref.h"

namespace platform {

template <typename... Args>
class UiEvent {
public:
    using ListenerId = int;

    ListenerId AddListener(std::function<void(Args...)> call) {
        Listener l;
        l.call = std::move(call);
        return Add(std::move(l));
    }
    // A method without arguments.
    template <typename T>
    ListenerId AddListener(T* target, void (T::*method)()) {
        Listener l = Bound(target);
        l.invoke = [method](Object* t, Object*, Args...) { (static_cast<T*>(t)->*method)(); };
        return Add(std::move(l));
    }
    // A method taking a fixed integer.
    template <typename T>
    ListenerId AddListener(T* target, void (T::*method)(int), int value) {
        Listener l = Bound(target);
        l.invoke = [method, value](Object* t, Object*, Args...) { (static_cast<T*>(t)->*method)(value); };
        return Add(std::move(l));
    }
    // A method taking a fixed object (a scene object or a component).
    template <typename T, typename A>
    ListenerId AddListener(T* target, void (T::*method)(A*), A* argument) {
        Listener l = Bound(target);
        l.argument = argument;
        l.hasArgument = true;
        l.invoke = [method](Object* t, Object* a, Args...) { (static_cast<T*>(t)->*method)(static_cast<A*>(a)); };
        return Add(std::move(l));
    }
    // A method taking the event's own arguments.
    template <typename T>
        requires(sizeof...(Args) > 0)
    ListenerId AddListener(T* target, void (T::*method)(Args...)) {
        Listener l = Bound(target);
        l.invoke = [method](Object* t, Object*, Args... args) { (static_cast<T*>(t)->*method)(args...); };
        return Add(std::move(l));
    }

    void RemoveListener(ListenerId id) {
        for (size_t i = 0; i < m_listeners.size(); ++i)
            if (m_listeners[i].id == id) {
                m_listeners.erase(m_listeners.begin() + static_cast<ptrdiff_t>(i));
                return;
            }
    }
    void RemoveAllListeners() { m_listeners.clear(); }
    int ListenerCount() const { return static_cast<int>(m_listeners.size()); }

    // Calls every listener in the order they were added. Listeners may add or remove listeners.
    void Invoke(Args... args) {
        if (m_listeners.empty()) return;
        const std::vector<Listener> listeners = m_listeners;
        for (const Listener& l : listeners) {
            if (l.invoke) {
                Object* target = l.target.Get();
                if (!target) continue;
                Object* argument = l.argument.Get();
                if (l.hasArgument && !argument) continue;
                l.invoke(target, argument, args...);
            } else if (l.call) {
                l.call(args...);
            }
        }
    }

private:
    struct Listener {
        ListenerId id = 0;
        std::function<void(Args...)> call;
        Ref<Object> target;
        Ref<Object> argument;
        bool hasArgument = false;
        std::function<void(Object*, Object*, Args...)> invoke;
    };
    template <typename T>
    static Listener Bound(T* target) {
        Listener l;
        l.target = static_cast<Object*>(target);
        return l;
    }
    ListenerId Add(Listener l) {
        l.id = m_nextId++;
        m_listeners.push_back(std::move(l));
        return m_listeners.back().id;
    }

    std::vector<Listener> m_listeners;
    int m_nextId = 1;
};

}  // namespace platform
