# Libraries come from Debian's packages (scripts/setup installs them).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(spdlog REQUIRED)
find_package(CLI11 REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
find_package(Bullet REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)

# Bullet ships variables, not targets.
add_library(ca_bullet INTERFACE)
target_include_directories(ca_bullet SYSTEM INTERFACE /usr/include/bullet)
target_link_libraries(ca_bullet INTERFACE BulletDynamics BulletCollision LinearMath)

pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
add_library(ca_stb INTERFACE)
target_include_directories(ca_stb SYSTEM INTERFACE /usr/include/stb)
