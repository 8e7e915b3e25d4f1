#pragma once
// The one place GL headers come in. Desktop builds link libOpenGL (GLVND) and call GL 3.3 core
// entry points directly; a phone build defines TORMEVIK_GLES and gets the same functions from
// GLES 3.0. The back end uses only what both have.
#if defined(TORMEVIK_GLES)
#include <GLES3/gl3.h>
#else
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
#endif
