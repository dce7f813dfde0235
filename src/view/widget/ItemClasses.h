#pragma once
// Binds the presentation's item classes to the names of the item-class registry (ForceClass), each made
// from the drawn symbol of its name. Idempotent; called at start-up before the platform adapter exists.

namespace ItemClasses {
void registerAll();
} // namespace ItemClasses
