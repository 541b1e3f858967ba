#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// The --dump-state JSON: scene, frame, times, every subsystem's section, and
// the watched objects.
nlohmann::json StateReport(const std::vector<std::string>& watchedPaths);
