// The merged drawing: whatever the edits, the merged objects hold exactly the triangles a merge of
// every block's visible parts from scratch gives, bucket by bucket, without the faces of opaque cubes
// flat against other opaque cubes, whether merged or drawn by a placement of the part's own mesh;
// only the chunks an edit touched are merged again.
#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <cmath>
#include <random>
#include <set>

#include "platform/render/Display.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "tests/EditorFixture.h"

using namespace platform;
using namespace editor_test;

namespace {
using Triangle = std::array<float, 9>;
struct Bucket {
    const Material* material = nullptr;
    std::vector<Triangle> triangles;
};
using Buckets = std::map<std::string, Bucket>;
int g_hiddenFaces = 0;  // faces the merges from scratch left out, over the whole test

// Strips every " (Instance)" suffix, 11 characters each, searching again from the front after each
// cut, so "Cube (Instance) (Instance)" becomes "Cube". A per-object copy of a material therefore
// falls into the same bucket as the material it is named after.
std::string KeyOf(const Material& m) {
    std::string key = m.m_Name;
    for (size_t at = key.find(" (Instance)"); at != std::string::npos; at = key.find(" (Instance)")) key.erase(at, 11);
    return key;
}

// Resolves the indices three at a time into corner positions, in index order, so winding counts in
// the comparison while normals and texture coordinates do not. A leftover of one or two indices is
// ignored.
void AddTriangles(const Mesh& mesh, std::vector<Triangle>& out) {
    const auto v = mesh.Vertices();
    const auto idx = mesh.Indices();
    for (size_t t = 0; t + 2 < idx.size(); t += 3) {
        Triangle tri;
        for (int c = 0; c < 3; ++c) std::memcpy(&tri[3 * c], &v[idx[t + c]].position, sizeof(Vector3));
        out.push_back(tri);
    }
}

// Every block's visible parts merged from scratch, as a plain search of the scene finds them, with the
// faces of opaque cubes on the grid that lie against cells filled by such cubes left out.
Buckets FromScratch(Scene& scene) {
    struct Part {
        const MeshRenderer* renderer;
        std::string key;
    };
    std::vector<Part> parts;
    // The first part found with a key decides the bucket's material, as try_emplace keeps what is
    // there. ExpectSameBuckets compares addresses, so the visiting order matters: within a block,
    // the texture's faces come before the shape.
    std::map<std::string, const Material*> firstMaterial;
    std::vector<SceneObject*> blocks;
    scene.FindAllWithTag("Block", blocks);
    auto add = [&](SceneObject* part) {
        auto* renderer = part->GetComponent<MeshRenderer>();
        auto* filter = part->GetComponent<MeshFilter>();
        if (!renderer || !filter || !renderer->IsEnabled() || !renderer->SharedMaterial()) return;
        const std::string key = KeyOf(*renderer->SharedMaterial());
        firstMaterial.try_emplace(key, renderer->SharedMaterial().get());
        parts.push_back({renderer, key});
    };
    for (SceneObject* block : blocks) {
        if (SceneObject* texture = block->FindChild("Texture"); texture && texture->ActiveSelf())
            for (SceneObject* face : texture->Children())
                if (face->ActiveSelf()) add(face);
        if (SceneObject* shape = block->FindChild("Shape"); shape && shape->ActiveSelf()) add(shape);
    }
    // The cells opaque cubes fill: their corners on whole coordinates, their box axis-aligned.
    auto cellsOf = [&](const Part& p, Vector3& lo, Vector3& hi) {
        const Mesh& mesh = *p.renderer->GetSceneObject().GetComponent<MeshFilter>()->SharedMesh();
        // Both materials are asked because the bucket is drawn with its first part's material: a
        // part that is opaque itself but shares its key with a transparent first one hides
        // nothing.
        if (!mesh.BoxFaces() || p.renderer->SharedMaterial()->m_Kind == MaterialKind::Transparent ||
            firstMaterial[p.key]->m_Kind == MaterialKind::Transparent)
            return false;
        const Matrix4& m = p.renderer->GetSceneObject().LocalToWorld();
        lo = Vector3(1e9f), hi = Vector3(-1e9f);
        // The bits of c choose the sides: c = 5 is binary 101, giving the corner (0.5, -0.5, 0.5)
        // of the unit cube.
        for (int c = 0; c < 8; ++c) {
            const Vector3 w(m * Vector4((c & 1) ? 0.5f : -0.5f, (c & 2) ? 0.5f : -0.5f, (c & 4) ? 0.5f : -0.5f, 1));
            lo = glm::min(lo, w);
            hi = glm::max(hi, w);
        }
        const Vector3 size = hi - lo;
        // A unit cube's volume after the transform is the absolute determinant, and its bounding
        // box has that same volume only when the cube is axis-aligned. Turned 45 degrees about y,
        // it has a box of about 1.414 by 1 by 1.414, volume 2 against 1, and is refused. Blocks
        // far beyond 1e9 are refused here too, because lo or hi keeps its starting value and the
        // size comes out huge; that keeps their coordinates away from the int casts below.
        if (std::fabs(size.x * size.y * size.z - std::fabs(glm::determinant(glm::mat3(m)))) > 1e-3f) return false;
        for (int a = 0; a < 3; ++a)
            if (std::fabs(lo[a] - std::round(lo[a])) > 1e-3f || std::fabs(hi[a] - std::round(hi[a])) > 1e-3f) return false;
        // The int casts made by the callers cut towards zero: a corner left at 0.9999 would become
        // cell 0 instead of 1.
        lo = glm::round(lo);
        hi = glm::round(hi);
        return true;
    };
    // Cells are named by their lower corner. The set has to be complete before any face is judged,
    // because the cube covering a face may come later in parts.
    std::set<std::array<int, 3>> filled;
    for (const Part& p : parts) {
        Vector3 lo, hi;
        if (!cellsOf(p, lo, hi)) continue;
        for (int x = int(lo.x); x < int(hi.x); ++x)
            for (int y = int(lo.y); y < int(hi.y); ++y)
                for (int z = int(lo.z); z < int(hi.z); ++z) filled.insert({x, y, z});
    }
    Buckets buckets;
    for (const Part& p : parts) {
        Bucket& bucket = buckets[p.key];
        bucket.material = firstMaterial[p.key];
        const SceneObject& object = p.renderer->GetSceneObject();
        CombineInstance entry{object.GetComponent<MeshFilter>()->SharedMesh().get(), object.LocalToWorld()};
        Vector3 lo, hi;
        if (cellsOf(p, lo, hi)) {
            // Face f lies on axis f / 2, on the positive side when f is even and the negative when
            // it is odd: f = 3 is the face at y = -0.5. The bit set in hiddenFaces follows the
            // same numbering.
            for (int f = 0; f < 6; ++f) {
                Vector3 local(0.0f);
                local[f / 2] = f % 2 ? -0.5f : 0.5f;
                const Vector3 centre(entry.transform * Vector4(local, 1));
                // A turned block's face may point along another world axis, so its direction is
                // taken through the matrix; normalizing removes the scale and rounding leaves
                // exactly 0, 1 or -1 for the sign tests below.
                const Vector3 out = glm::round(glm::normalize(glm::mat3(entry.transform) * local));
                // Holds until one outer cell has no filled neighbour, so a face several cells wide
                // is hidden only as a whole.
                bool covered = true;
                for (int x = int(lo.x); x < int(hi.x); ++x)
                    for (int y = int(lo.y); y < int(hi.y); ++y)
                        for (int z = int(lo.z); z < int(hi.z); ++z) {
                            // The cells of the box's outer layer on this side, moved one out.
                            std::array<int, 3> cell{x, y, z};
                            bool onSide = true;
                            for (int a = 0; a < 3; ++a) {
                                // The comparison runs before the shift. For a cube filling cell 0,
                                // the face towards +x has its centre at x = 1: cell 0 equals 1 -
                                // 1, so it is on this side, and the cell looked up is 1. Towards
                                // -x the centre is at 0, and the cell looked up is -1.
                                if (out[a] > 0) onSide &= cell[a] == std::lround(centre[a]) - 1, cell[a] += 1;
                                if (out[a] < 0) onSide &= cell[a] == std::lround(centre[a]), cell[a] -= 1;
                            }
                            if (onSide && !filled.count(cell)) covered = false;
                        }
                if (covered) {
                    entry.hiddenFaces |= static_cast<uint8_t>(1 << f);
                    ++g_hiddenFaces;
                }
            }
        }
        Mesh one;
        // One part at a time, so the expected triangles depend on that part's transform and hidden
        // faces alone, with no chunks or grouping involved.
        CombineMeshes(std::span(&entry, 1), one);
        AddTriangles(one, bucket.triangles);
    }
    // The order of merging is not compared, only the contents; sorting keeps duplicates, so a
    // triangle drawn twice still shows up as a difference.
    for (auto& [key, bucket] : buckets) std::sort(bucket.triangles.begin(), bucket.triangles.end());
    return buckets;
}

// Merged objects of different chunks that share a key flow into one bucket, which makes the result
// independent of how the scene is cut into chunks.
Buckets Merged(Scene& scene) {
    Buckets buckets;
    std::vector<SceneObject*> merged;
    scene.FindAllWithTag("CombineMesh", merged);
    for (SceneObject* o : merged) {
        const Material* material = o->GetComponent<MeshRenderer>()->SharedMaterial().get();
        Bucket& bucket = buckets[KeyOf(*material)];
        EXPECT_TRUE(!bucket.material || bucket.material == material) << "one bucket drawn with two materials";
        bucket.material = material;
        const Mesh& mesh = *o->GetComponent<MeshFilter>()->SharedMesh();
        AddTriangles(mesh, bucket.triangles);
        // A part drawn by a placement draws its own mesh carried by that matrix.
        for (const InstanceRun& run : mesh.InstanceRuns())
            for (uint32_t i = run.first; i < run.first + run.count; ++i) {
                // hiddenFaces is left unset, so a placement counts with its whole mesh; an opaque
                // cube with covered faces drawn this way would bring triangles the merge from
                // scratch leaves out.
                const CombineInstance entry{run.source.get(), mesh.Instances()[i].ToMatrix()};
                Mesh one;
                CombineMeshes(std::span(&entry, 1), one);
                AddTriangles(one, bucket.triangles);
            }
    }
    for (auto& [key, bucket] : buckets) std::sort(bucket.triangles.begin(), bucket.triangles.end());
    return buckets;
}

// Equal bucket counts together with every wanted key being found mean the key sets are the same,
// so a leftover bucket cannot slip through. An ASSERT here ends only this function, so a caller
// that must stop asks for failures itself.
void ExpectSameBuckets(Scene& scene, const std::string& when) {
    const Buckets want = FromScratch(scene), got = Merged(scene);
    ASSERT_EQ(got.size(), want.size()) << when;
    for (const auto& [key, bucket] : want) {
        auto it = got.find(key);
        ASSERT_NE(it, got.end()) << when << ": no merged object for " << key;
        EXPECT_EQ(it->second.material, bucket.material) << when << ": " << key << " drawn with another material";
        EXPECT_EQ(it->second.triangles.size(), bucket.triangles.size()) << when << ": " << key;
        EXPECT_TRUE(it->second.triangles == bucket.triangles) << when << ": " << key << " holds other triangles";
    }
}

class MergedDrawing : public Editor {
protected:
    void Redraw() {
        RunInFrame([&] { manager->updateDraw(); });
        Run("frames 1\n");
    }
    std::vector<SceneObject*> Blocks() {
        std::vector<SceneObject*> blocks;
        m_scene->FindAllWithTag("Block", blocks);
        return blocks;
    }
};
}  // namespace

TEST_F(MergedDrawing, AnyRunOfEditsLeavesWhatAMergeFromScratchGives) {
    const char* ids[] = {"block_cube", "block_cylinder", "block_prism", "block_triangle", "block_shere"};
    std::mt19937 random(15);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    manager->SetMode(SceneManager::MODE_POINT);
    // Blocks on both sides of chunk borders, some stacked, a few turned.
    for (int i = 0; i < 150; ++i)
        manager->createBlock(ids[pick(5)], Vector3(pick(20) - 9.5f, pick(3) + 0.5f, pick(20) - 9.5f),
                             Vector3(0, 90.0f * pick(4), 0));
    Redraw();
    ExpectSameBuckets(*m_scene, "after the first rebuild");
    // Has the name, and so the key, of another material but is a different object, which puts the
    // rule that the first part decides a bucket's material to work.
    const std::shared_ptr<Material> otherMaterial = std::make_shared<Material>("Cylinder", MaterialKind::OpaqueLit);
    for (int step = 0; step < 60; ++step) {
        const int edits = 1 + pick(4);
        std::string done;
        for (int e = 0; e < edits; ++e) {
            // Searched anew for each edit, since an earlier edit of the same step may have added
            // or destroyed blocks.
            std::vector<SceneObject*> blocks = Blocks();
            SceneObject* block = blocks.empty() ? nullptr : blocks[pick(static_cast<int>(blocks.size()))];
            switch (pick(9)) {
                case 0:
                    manager->createBlock(ids[pick(5)], Vector3(pick(20) - 9.5f, pick(3) + 0.5f, pick(20) - 9.5f),
                                         Vector3(0, 90.0f * pick(4), 0));
                    done += " add";
                    break;
                case 1:
                    if (block) m_scene->Destroy(block);
                    done += " delete";
                    break;
                case 2:  // picked or dropped: working copies come and go
                    if (block && !block->GetComponent<Block>()->m_Temp) manager->setSelectBlock(block);
                    done += " pick";
                    break;
                case 3:
                    if (block) block->SetLocalPosition(block->LocalPosition() + Vector3(pick(30) - 15, 0, pick(3) - 1));
                    done += " move";
                    break;
                case 4:
                    if (block) block->SetLocalEulerAngles(block->LocalEulerAngles() + Vector3(0, 90, 0));
                    done += " turn";
                    break;
                case 5:
                    if (block)
                        if (SceneObject* texture = block->FindChild("Texture")) texture->SetActive(!texture->ActiveSelf());
                    done += " texture";
                    break;
                case 6:  // a per-object copy of the material, or another material of an existing name
                    if (SceneObject* face = block ? block->FindChild("Texture/Face") : nullptr) {
                        auto* renderer = face->GetComponent<MeshRenderer>();
                        if (pick(2))
                            renderer->GetMaterial()->m_Color = Color{1, 0, 0, 1};
                        else
                            renderer->SetSharedMaterial(otherMaterial);
                    }
                    done += " material";
                    break;
                case 7:
                    manager->ReleaseSelectBlock(false);
                    done += " release";
                    break;
                case 8:  // the selection group moves its working copies
                    manager->m_GroupSelectBlock->SetPosition(manager->m_GroupSelectBlock->Position() + Vector3(pick(3) - 1, 0, 0));
                    done += " group";
                    break;
            }
        }
        // Halfway through, the chunk size changes, so the scene is cut along other borders while
        // the buckets must still match.
        if (step == 30) manager->m_CombineMeshBuilder.SetChunkCells(5);
        Redraw();
        ExpectSameBuckets(*m_scene, "step " + std::to_string(step) + ":" + done);
        // A failed ASSERT in the helper does not end this test, and the steps after a mismatch
        // could bury the first one under more failures.
        if (HasFatalFailure() || HasNonfatalFailure()) return;
    }
    // Guards the test itself: with no covered faces, leaving them out would not have been tried. A
    // lasting pair of cubes counts again at each comparison.
    EXPECT_GT(g_hiddenFaces, 20) << "the edits should have put cubes side by side";
}

TEST_F(MergedDrawing, AnEditMergesAgainOnlyTheChunksItTouchedAndStrayMergedObjectsGo) {
    manager->createBlock("block_cube", {0.5f, 0.5f, 0.5f}, {});
    manager->createBlock("block_cube", {2.5f, 0.5f, 0.5f}, {});
    SceneObject* far = manager->createBlock("block_cube", {40.5f, 0.5f, 0.5f}, {});
    Redraw();
    std::vector<SceneObject*> merged;
    m_scene->FindAllWithTag("CombineMesh", merged);
    ASSERT_EQ(merged.size(), 2u) << "one merged object per chunk of the material";
    auto meshOf = [](SceneObject* o) { return o->GetComponent<MeshFilter>()->SharedMesh(); };
    // The search order is not relied on: the near chunk's cubes end at x = 3 and the far one
    // starts at 40, so a bound above 10 marks the far one.
    if (meshOf(merged[0])->GetBounds().max.x > 10) std::swap(merged[0], merged[1]);
    auto versionOf = [&](SceneObject* o) { return meshOf(o)->Version(); };
    const uint64_t nearVersion = versionOf(merged[0]), farVersion = versionOf(merged[1]);

    // One cell further on. The far chunk's merged object is read again after the rebuild, so it
    // has to be kept and given a changed mesh, not replaced.
    far->SetLocalPosition({41.5f, 0.5f, 0.5f});
    const Ref<SceneObject> stray(m_scene->Instantiate(*manager->m_PrefabCombineMeshRenderer));
    Redraw();
    EXPECT_EQ(versionOf(merged[0]), nearVersion) << "the chunk nothing changed in is left alone";
    EXPECT_NE(versionOf(merged[1]), farVersion);
    EXPECT_FALSE(stray) << "every merged object not made by the rebuild goes";
    ExpectSameBuckets(*m_scene, "after the move");

    // A merged object destroyed by someone else comes back at the next rebuild.
    m_scene->Destroy(merged[0]);
    Redraw();
    ExpectSameBuckets(*m_scene, "after a merged object was destroyed");
}

TEST_F(MergedDrawing, BlocksAsFarOutAsAFloatReachesAreMergedLikeAnyOther) {
    // A hand-made design file may put blocks there; they share the outermost chunks.
    for (float far : {1e11f, -3e38f, 3.4e38f}) manager->createBlock("block_cube", {far, 0.5f, far}, {});
    manager->createBlock("block_cube", {0.5f, 3e38f, 0.5f}, {});
    manager->createBlock("block_cube", {0.5f, 0.5f, 0.5f}, {});
    Redraw();
    ExpectSameBuckets(*m_scene, "with blocks far out");
}

// With a display, a chunk that changed where no camera looks waits, and is merged before the first
// frame that shows it. (Its data then goes with the upload; the placements it holds are counted.)
TEST_F(MergedDrawing, WithADisplayAChunkNoCameraSeesWaitsUntilOneLooksAtIt) {
    auto display = Display::OpenHeadless(320, 180);
    SKIP_OR_FAIL_UNLESS(display, "headless OpenGL ES display");
    manager->createBlock("block_shere", {0.5f, 0.5f, 0.5f}, {});
    manager->createBlock("block_shere", {400.5f, 0.5f, 0.5f}, {});
    Redraw();
    CombineMeshBuilder& builder = manager->m_CombineMeshBuilder;
    EXPECT_EQ(builder.WaitingChunks(), 1u) << "the far chunk waits";
    std::vector<SceneObject*> merged;
    m_scene->FindAllWithTag("CombineMesh", merged);
    EXPECT_EQ(merged.size(), 1u);

    // No updateDraw follows, so the waiting chunk has to be merged by the frames themselves once
    // the camera is centred on it.
    camera->m_Center = Vector3(400.5f, 0.5f, 0.5f);
    Run("frames 2\n");
    EXPECT_EQ(builder.WaitingChunks(), 0u) << "looked at, it is merged";
    m_scene->FindAllWithTag("CombineMesh", merged);
    ASSERT_EQ(merged.size(), 2u);
    int farPlacements = 0;
    for (SceneObject* o : merged) {
        const Mesh& mesh = *o->GetComponent<MeshFilter>()->SharedMesh();
        if (mesh.GetBounds().min.x > 399 && mesh.GetBounds().max.x < 402) farPlacements += static_cast<int>(mesh.InstanceCount());
    }
    EXPECT_EQ(farPlacements, 1) << "the far sphere is drawn by one placement of its mesh";
}

// Blocks of one shape in colours of their own are merged apart, one bucket per material and colour
// drawn in that colour, and a block whose colour changes moves to its colour's bucket; cubes of two
// colours side by side still leave out the faces between them.
TEST_F(MergedDrawing, ColouredBlocksAreMergedByMaterialAndColour) {
    const BlockColor red(0xE53935), blue(0x3949AB);
    manager->createBlock("block_cube", {0.5f, 0.5f, 0.5f}, {});
    manager->createBlock("block_cube", {1.5f, 0.5f, 0.5f}, {}, red);
    manager->createBlock("block_cube", {2.5f, 0.5f, 0.5f}, {}, red);
    SceneObject* third = manager->createBlock("block_cube", {3.5f, 0.5f, 0.5f}, {}, blue);
    manager->createBlock("block_prism", {0.5f, 0.5f, 2.5f}, {}, red);
    Redraw();
    ExpectSameBuckets(*m_scene, "coloured");
    const Buckets merged = Merged(*m_scene);
    std::map<std::string, Color> colours;
    for (const auto& [key, bucket] : merged) colours[key] = bucket.material->m_Color;
    ASSERT_EQ(colours.size(), 4u);
    EXPECT_EQ(colours.at("Cube #E53935"), red.ToColor());
    EXPECT_EQ(colours.at("Cube #3949AB"), blue.ToColor());
    EXPECT_EQ(colours.at("Prism #E53935"), red.ToColor());
    // A block without a colour of its own has no suffix in its key. The comparison needs the first
    // prefab to be the cube.
    EXPECT_EQ(BlockColor::FromColor(colours.at("Cube")), manager->m_PrefabBlocks[0]->GetComponent<Block>()->DefaultColor());
    // Each red cube has 12 triangles and loses its two faces across x, which are four triangles,
    // leaving 8. The neighbour's colour makes no difference to what it covers.
    EXPECT_EQ(merged.at("Cube #E53935").triangles.size(), 2u * 8)
        << "two red cubes between two others: four faces each, of two triangles, none against the others";

    third->GetComponent<Block>()->SetColor(red);
    Redraw();
    ExpectSameBuckets(*m_scene, "recoloured");
    EXPECT_EQ(Merged(*m_scene).count("Cube #3949AB"), 0u);
    // The default colour given explicitly must be stored as none, so that the block shares the
    // plain "Cube" bucket with the first one.
    third->GetComponent<Block>()->SetColor(third->GetComponent<Block>()->DefaultColor());
    EXPECT_FALSE(third->GetComponent<Block>()->m_Color.IsSet()) << "the shape's own colour is kept as none";
    Redraw();
    ExpectSameBuckets(*m_scene, "back to the shape's colour");
}
