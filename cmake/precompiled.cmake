# Precompiled standard, JSON and GLM headers: nearly every file of the engine and the game reads
# them (through the registry and the math types). Compiling them once per target saves about 15%
# of a build, but each target's precompiled header takes ~120 MB (11 GB for the two CI presets),
# so it is off by default; turn it on where disk is plentiful (-DTRANSFORMER_PCH=ON).
option(TRANSFORMER_PCH "Precompile the common headers" OFF)

function(transformer_precompile target)
  if(NOT TRANSFORMER_PCH)
    return()
  endif()
  target_precompile_headers(${target} PRIVATE
    <algorithm> <functional> <memory> <optional> <string> <string_view> <unordered_map> <vector>
    <nlohmann/json.hpp> <glm/glm.hpp> <glm/gtc/quaternion.hpp> ${ARGN})
endfunction()
