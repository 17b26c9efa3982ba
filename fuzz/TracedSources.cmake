# The platform's and the engine's sources that a fuzz target traces
# (fuzz/CMakeLists.txt checks that each of its traced sources of theirs is
# here). A sanitised build whose libraries the fuzz build links (scripts/test's
# build/asan) compiles these on their own, outside its unity batches: a fuzz
# target's traced object then stands in for exactly one member of the
# archive, and never for part of a batch whose other sources it needs.
set(QB_FUZZ_TRACED_ENGINE_SRCS
  platform/app/AssetManifest.cpp platform/app/AssetType.cpp
  platform/display/BitmapCodec.cpp platform/display/PngCodec.cpp
  platform/util/Json.cpp platform/util/PngChunks.cpp platform/util/StdParse.cpp
  kite/util/_KtSave/KtSolFormat.cpp kite/util/KtDynamic.cpp kite/util/KtStringUtil.cpp)
