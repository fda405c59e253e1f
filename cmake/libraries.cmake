find_package(Threads REQUIRED)
find_program(NODE node REQUIRED)

# The header-only libraries serve both systems. The cross-compiler sees them through a folder of
# links, because the host's whole include folder would shadow its own C library.
add_library(header_libraries INTERFACE)
target_compile_definitions(header_libraries INTERFACE BOOST_ASIO_NO_DEPRECATED
                           BOOST_ASIO_SEPARATE_COMPILATION)
target_link_libraries(header_libraries INTERFACE Threads::Threads)
if(WIN32)
  set(links ${PROJECT_BINARY_DIR}/host-include)
  file(MAKE_DIRECTORY ${links})
  foreach(library boost fmt nlohmann stb)
    file(CREATE_LINK /usr/include/${library} ${links}/${library} SYMBOLIC)
  endforeach()
  target_include_directories(header_libraries SYSTEM INTERFACE ${links})
  target_link_libraries(header_libraries INTERFACE ws2_32 mswsock bcrypt)
endif()

set(ZLIB_USE_STATIC_LIBS ${WIN32})
find_package(ZLIB REQUIRED)

if(NOT WIN32)
  find_package(OpenSSL REQUIRED)
  find_package(PkgConfig REQUIRED)
endif()
