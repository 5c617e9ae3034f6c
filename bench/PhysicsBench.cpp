// Physics queries over a design of 10,000 unit blocks standing face to face on a 100 x 100 grid.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"

using namespace platform;

namespace {

// Times ray casts, box overlap tests and collider updates against one block grid that is built
// once and shared by the benchmarks. Each benchmark prepares its inputs from a fixed seed or a
// fixed stride before its timed loop, so repeated runs do the same work. The queries cycle through
// 1,024 prepared inputs and leave the grid as it was. The update benchmark moves blocks, so it
// must put them back before it returns.
constexpr int kSide = 100;

// The scene is declared before the physics reference because members initialise in declaration
// order and the reference is obtained from the scene. Blocks are stored with z running fastest:
// the block at cell (x, z) has index x * 100 + z, so cell (2, 5) is 205.
struct Grid {
    Scene scene;
    PhysicsWorld& physics = scene.AddModule<PhysicsWorld>();
    std::vector<SceneObject*> blocks;
    LayerMask mask = Layers::Mask({"Block"});

    Grid() {
        Log::SetQuiet(true);
        SceneObject* group = scene.CreateObject("Blocks");
        blocks.reserve(kSide * kSide);
        for (int x = 0; x < kSide; ++x)
            for (int z = 0; z < kSide; ++z) {
                SceneObject* block = scene.CreateObject("Block", group);
                block->SetLayer("Block");
                block->SetLocalPosition({x + 0.5f, 0.5f, z + 0.5f});
                block->AddComponent<BoxCollider>();
                blocks.push_back(block);
            }
        // One update after the last block is placed covers the whole grid, ahead of the first
        // timed query.
        physics.SyncTransforms();
    }
};

// The grid is built on the first call and lives until the program ends. Callers fetch it before
// their timed loop, which keeps construction out of the figures.
Grid& SharedGrid() {
    static Grid grid;
    return grid;
}

// The inverted rate gives seconds per iteration: 1,000,000 iterations in 0.5 s are 2,000,000 per
// second, shown as 500 ns. It is a per-query time only while each iteration makes exactly one
// query.
void PerQuery(benchmark::State& state) {
    state.counters["per_query"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Picking rays from an orbit camera's position toward random points on and beside the design.
void BM_RaycastPick(benchmark::State& state) {
    Grid& grid = SharedGrid();
    std::mt19937 random(7);
    // The targets reach 10 units past each edge, so about 10,000 / 14,400, or 69%, of them lie
    // under the grid.
    std::uniform_real_distribution<float> coord(-10.0f, kSide + 10.0f);
    const Vector3 eye(-30.0f, 60.0f, kSide + 30.0f);
    std::vector<Vector3> directions(1024);
    for (Vector3& d : directions) d = Vector3(coord(random), 0.0f, coord(random)) - eye;
    size_t i = 0;
    int hits = 0;
    for (auto _ : state) {
        RaycastHit hit;
        // The mask 1023 wraps the index only because the table holds 1,024 entries, a power of
        // two; change both together.
        hits += grid.physics.Raycast(eye, directions[i++ & 1023], grid.mask, hit);
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit_ratio"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
    PerQuery(state);
}
BENCHMARK(BM_RaycastPick);

// Rays skimming just over the top faces across the whole design: the worst case for the tree walk.
void BM_RaycastGrazing(benchmark::State& state) {
    Grid& grid = SharedGrid();
    std::mt19937 random(11);
    std::uniform_real_distribution<float> along(0.0f, static_cast<float>(kSide));
    std::vector<std::pair<Vector3, Vector3>> rays(1024);
    for (auto& ray : rays) {
        const Vector3 from(-5.0f, 1.02f, along(random));
        // The ray drops 0.04 over 110 units of x, so it passes height 1, the top of the blocks,
        // halfway along at x = 50.
        const Vector3 to(kSide + 5.0f, 0.98f, along(random));  // comes down onto a far block
        ray = {from, to - from};
    }
    size_t i = 0;
    for (auto _ : state) {
        const auto& ray = rays[i++ & 1023];
        RaycastHit hit;
        benchmark::DoNotOptimize(grid.physics.Raycast(ray.first, ray.second, grid.mask, hit));
    }
    PerQuery(state);
}
BENCHMARK(BM_RaycastGrazing);

// The placement test: a box 0.1 smaller than a cell, at a random cell above or on the design.
void BM_OverlapPlacement(benchmark::State& state) {
    Grid& grid = SharedGrid();
    std::mt19937 random(3);
    std::uniform_int_distribution<int> cell(0, kSide - 1);
    std::uniform_int_distribution<int> level(0, 1);
    std::vector<Vector3> centres(1024);
    // Level 0 gives a centre inside an existing block; level 1 gives a box from 1.05 to 1.95,
    // clear of the tops at 1.
    for (Vector3& c : centres) c = Vector3(cell(random) + 0.5f, level(random) + 0.5f, cell(random) + 0.5f);
    const Quaternion identity(1, 0, 0, 0);
    size_t i = 0;
    // The half extent of 0.45 leaves a gap of 0.05 to each neighbouring cell, so face-to-face
    // blocks don't count as overlaps.
    for (auto _ : state)
        benchmark::DoNotOptimize(grid.physics.CheckBox(centres[i++ & 1023], Vector3(0.45f), identity, grid.mask));
    PerQuery(state);
}
BENCHMARK(BM_OverlapPlacement);

// A full-size turned box collecting every block it overlaps (up to a few dozen).
void BM_OverlapCollect(benchmark::State& state) {
    Grid& grid = SharedGrid();
    std::mt19937 random(5);
    // Turned by 45 degrees, the 3 x 3 box reaches 1.5 * 1.414 = 2.12 from its centre, so with this
    // margin at most a corner tip passes the grid's edge.
    std::uniform_real_distribution<float> coord(2.0f, kSide - 2.0f);
    std::uniform_real_distribution<float> angle(0.0f, 90.0f);
    std::vector<std::pair<Vector3, Quaternion>> boxes(1024);
    for (auto& b : boxes) b = {Vector3(coord(random), 0.5f, coord(random)), EulerToQuaternion({0, angle(random), 0})};
    // Declared outside the loop so that one vector serves all the queries instead of being
    // constructed for each.
    std::vector<BoxCollider*> found;
    size_t i = 0;
    size_t total = 0;
    for (auto _ : state) {
        const auto& b = boxes[i++ & 1023];
        total += grid.physics.OverlapBox(b.first, Vector3(1.5f, 0.5f, 1.5f), b.second, grid.mask, found);
    }
    state.counters["found_per_query"] = static_cast<double>(total) / static_cast<double>(state.iterations());
    PerQuery(state);
}
BENCHMARK(BM_OverlapCollect);

// Moving 1,000 blocks one cell up or back down, then bringing their colliders up to date.
void BM_SyncThousandMoved(benchmark::State& state) {
    Grid& grid = SharedGrid();
    std::vector<SceneObject*> moved;
    // The stride is 10,000 / 1000 = 10, taking indices 0, 10, up to 9,990. The grid needs at least
    // 1,000 blocks, or the stride becomes 0 and the loop never ends.
    for (size_t k = 0; k < grid.blocks.size(); k += grid.blocks.size() / 1000) moved.push_back(grid.blocks[k]);
    moved.resize(1000);
    float y = 0.5f;
    for (auto _ : state) {
        // Both heights are exact in a float, so the comparison is reliable and each pass really
        // moves the blocks.
        y = y == 0.5f ? 1.5f : 0.5f;
        for (SceneObject* block : moved) {
            Vector3 p = block->LocalPosition();
            p.y = y;
            block->SetLocalPosition(p);
        }
        grid.physics.SyncTransforms();
    }
    // An odd number of passes leaves the blocks at 1.5. Resetting them, then syncing, gives later
    // benchmarks the flat grid and lets a rerun's first pass move them again.
    for (SceneObject* block : moved) {
        Vector3 p = block->LocalPosition();
        p.y = 0.5f;
        block->SetLocalPosition(p);
    }
    grid.physics.SyncTransforms();
    state.counters["per_1000"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // A pass includes setting the positions as well as the sync; 200 us per pass reads as 200 ns
    // per collider.
    state.counters["per_collider"] = benchmark::Counter(static_cast<double>(state.iterations()) * 1000.0,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SyncThousandMoved);

}  // namespace
