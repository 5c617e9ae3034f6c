// Copying and destroying templates: the cost a placed block pays in the engine core.
#include <benchmark/benchmark.h>

#include "platform/core/Scene.h"

using namespace platform;

namespace {
// Carries a reference to another object beside plain values, so a copied object has both kinds of
// field to bring along.
class Payload : public ComponentOf<Payload> {
public:
    static constexpr const char* kTypeName = "Payload";
    Ref<SceneObject> link;
    float values[4] = {1, 2, 3, 4};
};
class Other : public ComponentOf<Other> {
public:
    static constexpr const char* kTypeName = "Other";
    int id = 7;
};

// 8 objects (a root, two children, five grandchildren), two components on each.
SceneObject* MakeTemplate(Scene& scene) {
    SceneObject* root = scene.CreateTemplate("block");
    root->SetTag("Block");
    SceneObject* a = scene.CreateTemplate("Shape", root);
    SceneObject* b = scene.CreateTemplate("Texture", root);
    // Root, two children and the five faces added below make 8, the number both benchmarks divide
    // by; change them together.
    std::vector<SceneObject*> all = {root, a, b};
    for (int i = 0; i < 5; ++i) all.push_back(scene.CreateTemplate("face", b));
    for (SceneObject* o : all) {
        // Every link points at a child within the same template, and that child's own link points
        // at itself.
        o->AddComponent<Payload>()->link = a;
        o->AddComponent<Other>();
    }
    return root;
}
}  // namespace

static void BM_CopyTemplateOf8Objects(benchmark::State& state) {
    Scene scene;
    SceneObject* t = MakeTemplate(scene);
    SceneObject* group = scene.CreateObject("group");
    std::vector<SceneObject*> made;
    made.reserve(1024);
    for (auto _ : state) {
        made.push_back(scene.Instantiate(*t, group));
        // Emptying the batch with the clock stopped keeps destruction out of the result and the
        // scene at no more than 1,024 copies, or 8,192 objects.
        if (made.size() == 1024) {
            state.PauseTiming();
            // No frame runs in this loop, so a deferred destruction would not take effect between
            // batches.
            for (SceneObject* o : made) scene.Destroy(o, Scene::When::Now);
            made.clear();
            state.ResumeTiming();
        }
    }
    // Printed as seconds per object copied (221n = 221 ns).
    state.counters["per_object"] =
        benchmark::Counter(8, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CopyTemplateOf8Objects);

static void BM_DestroyCopiesOf8Objects(benchmark::State& state) {
    Scene scene;
    SceneObject* t = MakeTemplate(scene);
    SceneObject* group = scene.CreateObject("group");
    std::vector<SceneObject*> made;
    // One iteration destroys 1,000 copies, 8,000 objects, which spreads the cost of pausing the
    // clock and of the single frame thinly.
    const int batch = 1000;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < batch; ++i) made.push_back(scene.Instantiate(*t, group));
        state.ResumeTiming();
        // Both the requests and the frame that carries them out are timed.
        for (SceneObject* o : made) scene.Destroy(o);
        scene.RunFrame();  // deferred destruction takes effect here
        made.clear();
    }
    // Printed as seconds per object destroyed.
    state.counters["per_object"] =
        benchmark::Counter(batch * 8, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DestroyCopiesOf8Objects);
