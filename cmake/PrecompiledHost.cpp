// The translation unit that carries a precompiled header of cmake/VyxPrecompiled.cmake.
