#include "ads/AdSubClass.h"

namespace tundra {

AdSubClass::~AdSubClass() = default;

}  // namespace tundra
