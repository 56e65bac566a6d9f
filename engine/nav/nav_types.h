// Registers the navigation module's scene-file types: the walkable area and the agent.
#pragma once

namespace engine {

void RegisterNavTypes();

}  // namespace engine
