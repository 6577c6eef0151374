#pragma once

#include "platform/core/Component.h"

// Marks an airdropped crate; it has no behaviour of its own.
class Gift : public Cloneable<Gift> {};
