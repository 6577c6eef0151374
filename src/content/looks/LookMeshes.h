#pragma once

#include <memory>

#include "platform/render/Mesh.h"

// The game's models, made in code once per process and shared by every copy (vertex colours
// carry the paint, so one material draws them all). Frames are those of the nodes they sit on:
// a vehicle's root faces +z with y up, and its hull, carriage, shield and turret are built in the
// root's frame; each gun mesh is built in its gun node's own frame.
namespace LookMeshes {

// Kind 0: the carriage with trail and axles, the shield with its cradle (striped in the team's
// colour), and the barrel along the gun's -x.
const std::shared_ptr<Mesh>& CannonCarriage();
const std::shared_ptr<Mesh>& CannonShield(int team);
const std::shared_ptr<Mesh>& CannonBarrel();
// Kind 1: hull with tracks, and turret (each with a team-coloured accent); the mantlet and
// barrel along the gun's +z.
const std::shared_ptr<Mesh>& TankHull(int team);
const std::shared_ptr<Mesh>& TankTurret(int team);
const std::shared_ptr<Mesh>& TankBarrel();
// A spoked wheel of radius 1 and width 1 about its own x axis; placed scaled on a wheel node.
const std::shared_ptr<Mesh>& Wheel();
// Kind 2: torso and head standing on the origin; one leg hanging from its hip at the origin;
// the rifle held in both arms, along the gun's +x.
const std::shared_ptr<Mesh>& SoldierBody();
const std::shared_ptr<Mesh>& SoldierLeg();
const std::shared_ptr<Mesh>& SoldierRifle();
// The soldier's helmet, drawn in a team material.
const std::shared_ptr<Mesh>& Helmet();
// Shells: a dark ball for the cannon, a tracer ball for bullets (radius 1, scaled by the node).
const std::shared_ptr<Mesh>& CannonShell();
const std::shared_ptr<Mesh>& Tracer();
// A wooden supply crate, 1.6 on a side, centred on the origin.
const std::shared_ptr<Mesh>& Crate();
// The airdrop plane, nose along +z, about 16 across the wings.
const std::shared_ptr<Mesh>& Plane();
// Trees standing on the origin, about 5 high: a pine and a broadleaf.
const std::shared_ptr<Mesh>& Pine();
const std::shared_ptr<Mesh>& Broadleaf();

}  // namespace LookMeshes
