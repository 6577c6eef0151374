/*
 * Checks how a toggle group locks and unlocks its children as they are switched on and off.
 * MakeGroup builds a scene with a group, some toggles and a plain label, loads it and steps once,
 * after which the tests flip toggles and read the interactable flags in child order. At the upper
 * limit the toggles that are off lock; at the minimum those that are on lock. The group reacts to
 * changes of the toggles it listens to, so the order of flips matters.
 */
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/ui/Toggle.h"
#include "widgets/Develop.h"
#include "widgets/ToggleGroupPro.h"

namespace {

class ToggleGroupProTest : public ::testing::Test {
protected:
    World world;
    std::vector<Toggle*> toggles;

    // A group with `count` toggle children, built as a scene so the group wakes after them.
    ToggleGroupPro* MakeGroup(int count, int limit, std::vector<bool> activeChildren = {}) {
        // Filled in by the scene builder through its reference capture, so it is valid only after
        // LoadSceneNow has run the builder.
        ToggleGroupPro* group = nullptr;
        world.RegisterScene(0, [&](World& w) {
            SceneObject* root = w.CreateObject("group");
            for (int i = 0; i < count; ++i) {
                SceneObject* child = w.CreateObject("toggle" + std::to_string(i), &root->transform());
                toggles.push_back(child->AddComponent<Toggle>());
                // Children beyond the end of activeChildren stay active, so an empty list means
                // that all of them are.
                if (i < static_cast<int>(activeChildren.size()) &&
                    !activeChildren[static_cast<std::size_t>(i)])
                    child->SetActive(false);
            }
            w.CreateObject("label", &root->transform());  // a child without a toggle
            group = root->AddComponent<ToggleGroupPro>();
            group->OptionsNumber = limit;
        });
        world.LoadSceneNow(0);
        world.Step(0.01f);
        return group;
    }
    std::vector<bool> Interactable() const {
        std::vector<bool> out;
        for (Toggle* t : toggles)
            out.push_back(t->interactable);
        return out;
    }
};

TEST_F(ToggleGroupProTest, LimitLocksTheTogglesThatAreOffAndUnlocksThem) {
    ToggleGroupPro* group = MakeGroup(3, 2);
    EXPECT_EQ(group->OptionsNumber, 2);
    toggles[0]->SetIsOn(true);
    EXPECT_EQ(Interactable(), (std::vector<bool>{true, true, true}));
    toggles[1]->SetIsOn(true);
    EXPECT_EQ(Interactable(), (std::vector<bool>{true, true, false}));
    // Dropping from two to one brings the count below the limit of 2, so the third toggle opens
    // again.
    toggles[0]->SetIsOn(false);
    EXPECT_EQ(Interactable(), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(group->ActiveToggles(), std::vector<Toggle*>{toggles[1]});
}

TEST_F(ToggleGroupProTest, MinimumLocksTheLastTogglesThatAreOn) {
    ToggleGroupPro* group = MakeGroup(3, 3);
    // The minimum is set after the group has started and takes effect at the next change. With one
    // toggle on, that toggle locks and cannot be switched off by hand; the limit of 3 is not
    // reached in this test.
    group->MinimumOn = 1;
    toggles[0]->SetIsOn(true);
    EXPECT_EQ(Interactable(), (std::vector<bool>{false, true, true}));
    toggles[2]->SetIsOn(true);
    EXPECT_EQ(Interactable(), (std::vector<bool>{true, true, true}));
    toggles[0]->SetIsOn(false);
    EXPECT_EQ(Interactable(), (std::vector<bool>{true, true, false}));
}

TEST_F(ToggleGroupProTest, LimitAtOrAboveTheCountNeverLocks) {
    for (int limit : {3, 7}) {
        World fresh;
        // On the second pass the list still holds toggles of the previous pass's world, which no
        // longer exists.
        toggles.clear();
        ToggleGroupPro* group = nullptr;
        fresh.RegisterScene(0, [&](World& w) {
            SceneObject* root = w.CreateObject("group");
            for (int i = 0; i < 3; ++i)
                toggles.push_back(w.CreateObject("t", &root->transform())->AddComponent<Toggle>());
            group = root->AddComponent<ToggleGroupPro>();
            group->OptionsNumber = limit;
        });
        fresh.LoadSceneNow(0);
        fresh.Step(0.01f);
        // A limit of 7 is brought down to the number of toggles, 3, by the time the first frame
        // has run.
        EXPECT_EQ(group->OptionsNumber, 3);
        for (Toggle* t : toggles) {
            t->SetIsOn(true);
            // Checked after each switch, including the third, where the count equals the limit but
            // no toggle is left off to lock.
            EXPECT_EQ(Interactable(), (std::vector<bool>{true, true, true}));
        }
    }
}

TEST_F(ToggleGroupProTest, ZeroLimitLocksEveryToggleThatIsOffAfterTheFirstChange) {
    MakeGroup(3, 0);
    EXPECT_EQ(Interactable(), (std::vector<bool>{true, true, true}));  // nothing locked at start
    // One toggle on already exceeds a limit of zero, so both others lock, while the one that is on
    // stays free to be switched off.
    toggles[2]->SetIsOn(true);
    EXPECT_EQ(Interactable(), (std::vector<bool>{false, false, true}));
}

TEST_F(ToggleGroupProTest, InactiveChildJoinsLaterWithoutAListener) {
    ToggleGroupPro* group = MakeGroup(3, 1, {true, true, false});
    EXPECT_EQ(group->Toggles().size(), 2u);
    toggles[2]->gameObject().SetActive(true);
    EXPECT_EQ(group->Toggles().size(), 3u);
    toggles[2]->SetIsOn(true);  // no listener: nothing re-evaluated
    EXPECT_EQ(Interactable(), (std::vector<bool>{true, true, true}));
    toggles[0]->SetIsOn(false);  // a listened toggle that stays off still triggers nothing new
    // Called directly in place of a toggle's own notification. The count now includes the late
    // child, so one is on, the limit of 1 is reached and the other two lock.
    group->OnTogglesValueChanged(true);
    EXPECT_EQ(Interactable(), (std::vector<bool>{false, false, true}));
}

TEST_F(ToggleGroupProTest, ActiveTogglesIsANewListAndCountsEachToggleOnce) {
    ToggleGroupPro* group = MakeGroup(2, 2);
    toggles[0]->SetIsOn(true);
    std::vector<Toggle*> active = group->ActiveToggles();
    active.clear();
    EXPECT_EQ(group->ActiveToggles().size(), 1u);
    // The first toggle is on and passed twice, yet comes back once; the call below checks the same
    // for one that is off.
    EXPECT_EQ(Develop::GetNumberofBoolean({toggles[0], toggles[1], toggles[0]}, true),
              std::vector<Toggle*>{toggles[0]});
    EXPECT_EQ(Develop::GetNumberofBoolean({toggles[1], toggles[0], toggles[1]}, false),
              std::vector<Toggle*>{toggles[1]});
}

}  // namespace
