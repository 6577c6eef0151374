// Frame cost of the engine core and the cost of copying a template.
#include <benchmark/benchmark.h>

#include "FigureReporter.h"
#include "platform/core/World.h"

namespace {

constexpr int kComponents = 2000;
constexpr int kTemplateNodes = 30;

class Idle : public Cloneable<Idle> {
public:
    int value = 0;
    void Update() override {}
};

class Linked : public Cloneable<Linked> {
public:
    float power = 20.0f;
    Ref<Transform> sibling;
};

void BM_FrameWithIdleComponents(benchmark::State& state) {
    World world;
    // The loop makes 2000 / 4 = 500 roots with three children each, one Idle per object, so
    // exactly kComponents components exist. The figure's divisor relies on that count.
    for (int i = 0; i < kComponents / 4; ++i) {
        SceneObject* root = world.CreateObject("root");
        root->AddComponent<Idle>();
        for (int c = 0; c < 3; ++c)
            world.CreateObject("child", &root->transform())->AddComponent<Idle>();
    }
    // One step runs untimed, so work done only on the first frame after creation stays out of the
    // measurement.
    world.Step(1.0f / 120.0f);
    for (auto _ : state)
        world.Step(1.0f / 120.0f);
    state.counters["components"] = kComponents;
}
BENCHMARK(BM_FrameWithIdleComponents);

void BM_Instantiate30Nodes(benchmark::State& state) {
    World world;
    SceneObject* templ = world.CreateTemplate("vehicle");
    std::vector<Transform*> nodes{&templ->transform()};
    for (int i = 1; i < kTemplateNodes; ++i) {
        // Integer division gives each parent up to three children: nodes 1 to 3 hang from node 0,
        // 4 to 6 from node 1, and node 29 from node 9.
        Transform* parent = nodes[static_cast<std::size_t>(i - 1) / 3];
        nodes.push_back(&world.CreateObject("node" + std::to_string(i), parent)->transform());
    }
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        auto* link = nodes[i]->gameObject().AddComponent<Linked>();
        // The links form a ring, with node 29 pointing back to node 0, so each reference stays
        // inside the template being copied.
        link->sibling = nodes[(i + 1) % nodes.size()];
    }
    // Copies are cleared in batches so the pause around the clean-up costs little per copy.
    std::vector<SceneObject*> copies;
    for (auto _ : state) {
        copies.push_back(world.Instantiate(*templ, glm::vec3(1, 2, 3), glm::quat(1, 0, 0, 0)));
        if (copies.size() == 256) {
            state.PauseTiming();
            for (SceneObject* copy : copies)
                world.DestroyImmediate(copy);
            copies.clear();
            world.Step(1.0f / 120.0f);  // compacts the component list
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_Instantiate30Nodes);

}  // namespace

int main(int argc, char** argv) {
    // Each divisor applies to nanoseconds per iteration: a 50,000 ns frame over 2000 components
    // prints 25.000, and 1000 turns nanoseconds into microseconds.
    return RunWithFigures(argc, argv,
                          {{"BM_FrameWithIdleComponents", "engine.frame_ns_per_component", kComponents},
                           {"BM_Instantiate30Nodes", "engine.instantiate_30_nodes_us", 1000.0}});
}
