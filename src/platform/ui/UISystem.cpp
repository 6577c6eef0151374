/*
 * Turns the touches of a frame into handler calls. BeginFrame updates the input, then for each
 * touch finds the element under it, works out enters and exits, and sends the rest to the object
 * that was pressed. A Pointer per finger carries the press target and hover chain from one frame
 * to the next. Objects are kept as weak handles, since a receiver may destroy them.
 */
#include "platform/ui/UISystem.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandler.h"

Graphic* UISystem::Raycast(World& world, glm::vec2 screenPoint) {
    const std::vector<Canvas*> canvases = Canvas::ScreenCanvasesInDrawOrder(world);
    // Last drawn is on top, so both lists are searched from the back.
    for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
        const std::vector<Graphic*> graphics = (*c)->GraphicsInDrawOrder();
        for (auto g = graphics.rbegin(); g != graphics.rend(); ++g) {
            if ((*g)->raycastTarget && (*g)->Raycast(screenPoint))
                return *g;
        }
    }
    return nullptr;
}

std::vector<Ref<SceneObject>> UISystem::HoverChain(World& world, glm::vec2 point) {
    std::vector<Ref<SceneObject>> chain;
    if (Graphic* hit = Raycast(world, point)) {
        for (SceneObject* o = &hit->gameObject(); o; o = o->ParentObject())
            chain.emplace_back(o);
    }
    return chain;
}

namespace {
std::vector<Ref<Component>> Handlers(const SceneObject& object) {
    std::vector<Ref<Component>> out;
    for (const auto& c : object.components()) {
        // A cross-cast: PointerHandler and Component are unrelated and meet only in the concrete
        // class.
        if (dynamic_cast<PointerHandler*>(c.get()) && c->isActiveAndEnabled())
            out.emplace_back(c.get());
    }
    return out;
}
}  // namespace

SceneObject* UISystem::HandlerObject(World& world, glm::vec2 point) {
    Graphic* hit = Raycast(world, point);
    // Only the hit and its ancestors are searched: a raycast target with no handler on that path
    // hides the controls drawn beneath it.
    for (SceneObject* o = hit ? &hit->gameObject() : nullptr; o; o = o->ParentObject()) {
        if (!Handlers(*o).empty())
            return o;
    }
    return nullptr;
}

void UISystem::Send(SceneObject* object, Notice notice, const PointerEventData& data) {
    if (!object)
        return;
    // A receiver may destroy or disable the others; each is checked just before its turn.
    for (const Ref<Component>& ref : Handlers(*object)) {
        Component* c = ref.Get();
        if (!c || !c->isActiveAndEnabled())
            continue;
        auto* h = dynamic_cast<PointerHandler*>(c);
        switch (notice) {
            case Notice::Down:
                h->OnPointerDown(data);
                break;
            case Notice::Up:
                h->OnPointerUp(data);
                break;
            case Notice::Click:
                h->OnPointerClick(data);
                break;
            case Notice::Enter:
                h->OnPointerEnter(data);
                break;
            case Notice::Exit:
                h->OnPointerExit(data);
                break;
            case Notice::Drag:
                h->OnDrag(data);
                break;
        }
    }
}

void UISystem::Hover(Pointer& pointer, std::vector<Ref<SceneObject>> chain, const PointerEventData& data) {
    auto contains = [](const std::vector<Ref<SceneObject>>& list, const Ref<SceneObject>& o) {
        return std::find(list.begin(), list.end(), o) != list.end();
    };
    // Moving between two buttons in one panel sends Exit to the first and Enter to the second; the
    // panel is in both chains and hears nothing. Exits run innermost first, enters outermost
    // first.
    for (const Ref<SceneObject>& old : pointer.hovered) {
        if (old && !contains(chain, old))
            Send(old.Get(), Notice::Exit, data);
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (*it && !contains(pointer.hovered, *it))
            Send(it->Get(), Notice::Enter, data);
    }
    // Replaced last, because both loops compare against the previous chain.
    pointer.hovered = std::move(chain);
}

void UISystem::BeginFrame(World& world) {
    input_.Update(world);
    const std::vector<Touch> touches = input_.touches();
    for (const Touch& t : touches) {
        Pointer& p = pointers_[t.fingerId];
        PointerEventData data{t.fingerId, t.position, t.deltaPosition, p.pressPosition};
        switch (t.phase) {
            case TouchPhase::Began:
                // Drops what an earlier touch with this finger id left; data was filled from that
                // old entry, so its press position is set again too.
                p = Pointer{};
                p.pressPosition = data.pressPosition = t.position;
                // Enter comes before Down, so a Selectable already counts the finger as over it
                // when pressed.
                Hover(p, HoverChain(world, t.position), data);
                p.press = HandlerObject(world, t.position);
                Send(p.press.Get(), Notice::Down, data);
                break;
            case TouchPhase::Moved:
                Hover(p, HoverChain(world, t.position), data);
                // Goes to the pressed object even when the finger has left it.
                Send(p.press.Get(), Notice::Drag, data);
                break;
            case TouchPhase::Stationary:
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled: {
                Send(p.press.Get(), Notice::Up, data);
                // Checked after Up, whose receivers may have destroyed the object or changed what
                // lies under the finger.
                if (t.phase == TouchPhase::Ended && p.press &&
                    HandlerObject(world, t.position) == p.press.Get()) {
                    Send(p.press.Get(), Notice::Click, data);
                }
                // An empty chain sends Exit to everything still hovered; the erase comes after it
                // because p refers into the map.
                Hover(p, {}, data);
                pointers_.erase(t.fingerId);
                break;
            }
        }
    }
}
