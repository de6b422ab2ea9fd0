# Precompiled standard, JSON and GLM headers: nearly every file of the engine and the game reads
# them (through the registry and the math types), and compiling them once per target instead of
# once per file keeps a 2-core CI build well inside its time.
option(TRANSFORMER_PCH "Precompile the common headers" ON)

function(transformer_precompile target)
  if(NOT TRANSFORMER_PCH)
    return()
  endif()
  target_precompile_headers(${target} PRIVATE
    <algorithm> <functional> <memory> <optional> <string> <string_view> <unordered_map> <vector>
    <nlohmann/json.hpp> <glm/glm.hpp> <glm/gtc/quaternion.hpp> ${ARGN})
endfunction()
