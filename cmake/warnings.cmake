# Build settings for the project's own targets: transformer_warnings(target) sets the warnings
# and, in sanitizer builds, links the sanitizer runtime's settings into each program.
function(transformer_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Woverloaded-virtual)
  # GCC 12 reports overlapping copies inside std::string's own operator+ at -O2 and above
  # (a false positive of the compiler's, not of our code).
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  # Files compiled several to a unit are all "included" files to GCC, which then warns about every
  # file-local type held in a class (a coroutine's frame holding a lambda among them) as if the
  # file were a header shared between units.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
  if(TRANSFORMER_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  get_target_property(type ${target} TYPE)
  if(TRANSFORMER_SANITIZE AND type STREQUAL "EXECUTABLE")
    target_link_libraries(${target} PRIVATE sanitizer_defaults)
  endif()
endfunction()

if(TRANSFORMER_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  # The runtime's settings, linked into every program (transformer_warnings adds them).
  add_library(sanitizer_defaults OBJECT ${CMAKE_CURRENT_LIST_DIR}/sanitizer_defaults.cpp)
endif()
# Coverage for libFuzzer in every library; the fuzz targets add the fuzzer's own main.
if(TRANSFORMER_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
