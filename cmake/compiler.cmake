set(CMAKE_CXX_STANDARD 23)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
# Line tables are enough for a sanitizer's report, and much quicker to build than full debug data.
set(CMAKE_CXX_FLAGS_DEBUG "-g1 -D_GLIBCXX_ASSERTIONS")

find_program(CCACHE ccache)
if(CCACHE)
  set(CMAKE_CXX_COMPILER_LAUNCHER
      ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 ${CCACHE})
endif()

add_compile_options(-ffunction-sections)
add_link_options(-Wl,--gc-sections)

if(WIN32)
  enable_language(RC)
  add_compile_definitions(_WIN32_WINNT=0x0A00 UNICODE _UNICODE NOMINMAX WIN32_LEAN_AND_MEAN)
  add_compile_options(-Wa,-mbig-obj)
  add_link_options(-static)
endif()

set(MIREL_SANITIZERS "" CACHE STRING "What to pass to -fsanitize=")
if(MIREL_SANITIZERS)
  add_compile_options(-fsanitize=${MIREL_SANITIZERS} -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${MIREL_SANITIZERS} -fuse-ld=gold)
endif()

# For our own targets only. Members left out of a designated initialiser are meant to keep their
# defaults; GCC 12 sees overlaps that are not there in std::string, mismatches that are not there in
# the allocation of Asio's coroutines, and fences in Asio that ThreadSanitizer cannot follow.
add_library(warnings INTERFACE)
target_compile_options(warnings INTERFACE -Wall -Wextra -Wshadow=local -Wnon-virtual-dtor -Werror
                       -Wno-missing-field-initializers -Wno-restrict
                       -Wno-mismatched-new-delete -Wno-tsan)
