find_package(OpenSSL 3 REQUIRED)
if(TARGET mirova_assets AND TARGET packer_lib)
  mirova_bench(bench_assets SOURCES ${CMAKE_CURRENT_LIST_DIR}/AssetsBench.cpp
               DEPS mirova_assets packer_lib engine_testing OpenSSL::Crypto)
endif()
