// The GL back end. Index: resources (meshes, textures kept beside their assets), programs,
// frame targets (window or capture framebuffer), views (clear, sky, batches), overlay, capture.
#include "platform/render/GlRenderer.h"

#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderQuality.h"
#include "platform/render/Texture.h"
#include "platform/render/Window.h"
#include "platform/render/internal/GlApi.h"
#include "platform/render/internal/GlShaders.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
// Carries no data; its lifetime is the message. A renderer's Impl holds the strong reference and
// each cached GPU resource holds a weak one, so a resource can tell whether the renderer that made
// its GL names still exists, and whether it is the one asking now.
struct Alive {};

// Attribute slots shared by the mesh program and every mesh's vertex array.
enum : GLuint {
    // These numbers are written into each mesh's vertex array and used again when constant
    // attributes stand in for missing arrays, so a change here must agree with the slots the mesh
    // vertex shader reads.
    kPosition = 0,
    kNormal = 1,
    kUv = 2,
    kColor = 3,
    // A mat4 attribute takes four consecutive slots, one per column, which is why the tint comes
    // at 8 and not at 5.
    kModel0 = 4,  // 4..7: model matrix columns
    kTint = 8,
};
// Sixteen matrix floats, then four tint floats: 80 bytes per instance. The packing loop in
// doDrawView and the offsets in drawMeshBatch both follow this layout and must change together
// with it.
constexpr GLsizei kInstanceFloats = 20;  // mat4 + tint
// Packed as 3 + 1 + 4 + 1 floats, 36 bytes per particle. doDrawView writes them in this order and
// drawParticles reads them back as attributes of 4, 4 and 1 floats.
constexpr GLsizei kParticleFloats = 9;   // centre, size, colour, rotation

// GPU copy of one Mesh, owned by the mesh itself through its gpu() slot, so it may outlive the
// renderer. meshFor creates it, refills it when the mesh's version moves on, and replaces it when
// another renderer asks for the mesh.
struct GlMesh final : render::GpuResource {
    std::weak_ptr<Alive> owner;
    GLuint vao = 0;
    // Separate buffers, one per stream, so a mesh lacking normals, uvs or colours leaves that
    // slot's array disabled and the buffer unused.
    GLuint vbo[4] = {};  // positions, normals, uvs, colours
    GLuint ebo = 0;
    GLsizei indexCount = 0;
    GLsizei vertexCount = 0;
    bool hasNormals = false, hasUvs = false, hasColors = false;
    // Mirrors the enable state stored in the vertex array. drawMeshBatch switches the five slots
    // when the drawing mode changes, not on each draw, so nothing else may enable or disable them
    // without updating this flag.
    bool instanceArrays = false;  // attributes 4..8 read the instance buffer
    std::uint64_t version = 0;
    ~GlMesh() override {
        // Object names are small integers that belong to a context. Once the renderer is gone,
        // deleting them could hit nothing, or unrelated objects carrying the same numbers in a
        // newer context.
        if (owner.expired()) return;  // the context went with its renderer
        glDeleteBuffers(4, vbo);
        glDeleteBuffers(1, &ebo);
        glDeleteVertexArrays(1, &vao);
    }
};

// GPU copy of one Texture, with the same ownership and expiry rules as GlMesh. textureFor fills it
// and compares the version to decide on a new upload.
struct GlTexture final : render::GpuResource {
    std::weak_ptr<Alive> owner;
    GLuint id = 0;
    std::uint64_t version = 0;
    ~GlTexture() override {
        if (!owner.expired()) glDeleteTextures(1, &id);
    }
};

// Returns the shader name, or 0 with the driver's message in log. A failed shader object is
// deleted here, so the caller has nothing to free in that case; on success the caller owns the
// name.
GLuint compileShader(GLenum type, const std::string& src, std::string& log) {
    GLuint s = glCreateShader(type);
    const char* text = src.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char buf[2048] = {};
        glGetShaderInfoLog(s, sizeof buf, nullptr, buf);
        log = buf;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

struct Program {
    GLuint id = 0;
    // Gives -1 for a uniform the linked program does not use, and the glUniform calls silently
    // ignore location -1. Callers can therefore set a shared list of uniforms on variants that
    // lack some of them.
    GLint loc(const char* name) const { return glGetUniformLocation(id, name); }
};

// Compiles both stages with the same defines, links them, and reports the first failure through
// error when it is not null. After a failed link p.id still names the program, so whoever owns p
// has to delete it; buildVariant does so at once, while Impl's destructor covers the plain
// programs.
bool buildProgram(Program& p, const char* name, const char* vs, const char* fs, bool es,
                  std::string* error, const std::string& defines = {}) {
    std::string log;
    const GLuint v = compileShader(GL_VERTEX_SHADER, render::gl::glslSource(vs, es, defines), log);
    // The fragment stage is skipped when the vertex stage failed, so log keeps the message of the
    // stage that went wrong first.
    const GLuint f =
        v ? compileShader(GL_FRAGMENT_SHADER, render::gl::glslSource(fs, es, defines), log) : 0;
    if (!v || !f) {
        if (v) glDeleteShader(v);
        if (error) *error = std::string(name) + " shader: " + log;
        return false;
    }
    p.id = glCreateProgram();
    glAttachShader(p.id, v);
    glAttachShader(p.id, f);
    glLinkProgram(p.id);
    // An attached shader is only marked for deletion; GL frees it together with the program.
    // Dropping both here leaves the program as the one object to track.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char buf[2048] = {};
        glGetProgramInfoLog(p.id, sizeof buf, nullptr, buf);
        if (error) *error = std::string(name) + " program: " + buf;
        return false;
    }
    return true;
}

// Uniforms the mesh and particle programs share.
struct SurfaceLocs {
    GLint viewProj, texture, color, additive, sunDir, sunColor, ambient, eye, fogParams,
        fogColor, uvTransform, camRight, camUp, camPos;
    // Looked up once after linking, since locations are fixed for the life of a linked program.
    // Uniforms that a variant's defines leave out come back as -1 and are then ignored when set.
    void find(const Program& p) {
        viewProj = p.loc("uViewProj");
        texture = p.loc("uTexture");
        color = p.loc("uColor");
        additive = p.loc("uAdditive");
        sunDir = p.loc("uSunDir");
        sunColor = p.loc("uSunColor");
        ambient = p.loc("uAmbient");
        eye = p.loc("uEye");
        fogParams = p.loc("uFogParams");
        fogColor = p.loc("uFogColor");
        uvTransform = p.loc("uUvTransform");
        camRight = p.loc("uCamRight");
        camUp = p.loc("uCamUp");
        camPos = p.loc("uCamPos");
    }
};

void uniformColor3(GLint loc, Color c) {
    glUniform3f(loc, c.r, c.g, c.b);
}

// Uploads a whole frame's data from offset 0 and leaves the buffer bound to target. Capacity at
// least doubles when it has to grow: from 1000 bytes, a request for 1100 allocates 2000, while one
// for 5000 allocates 5000. It never shrinks, so after a few frames the size settles.
void growBuffer(GLenum target, GLuint buffer, GLsizeiptr& capacity, GLsizeiptr bytes,
                const void* data) {
    glBindBuffer(target, buffer);
    if (bytes > capacity) {
        capacity = std::max<GLsizeiptr>(bytes, capacity * 2);
        glBufferData(target, capacity, nullptr, GL_STREAM_DRAW);
    } else {
        glBufferData(target, capacity, nullptr, GL_STREAM_DRAW);  // orphan last frame's copy
    }
    // Writes bytes, not capacity: the tail of the buffer stays undefined and must not be drawn
    // from.
    glBufferSubData(target, 0, bytes, data);
}
}  // namespace

// Holds the GL objects and the per-frame state behind GlRenderer. Its methods expect the window's
// context to be current. A frame runs from doBeginFrame through any number of views and the
// overlay to doEndFrame, with targetW and targetH always describing the framebuffer being drawn
// into.
struct GlRenderer::Impl {
    Window* window = nullptr;
    std::shared_ptr<Alive> alive = std::make_shared<Alive>();
    bool es = false;

    // One mesh and one particle program per fog mode, lighting and water light, built when
    // first drawn with.
    struct Variant {
        // Stays 0 when the build failed; built is still set then, so the same error is not
        // compiled and logged again on each draw.
        Program program;
        SurfaceLocs locs{};
        bool built = false;
        std::uint64_t view = 0;  // the view whose uniforms it holds
    };
    // Indexed by the values that also go into the shader's defines. meshVariant folds combinations
    // that would give the same picture, so some slots are never filled.
    Variant meshVariants[4][2][2][2];  // fog mode, lit, water, two-sided
    Variant particleVariants[4][2];  // fog mode, lit
    Variant flatMesh, flatParticle;
    // Counts the views drawn. It is raised before a view's first batch, so it is at least 1 by
    // then and differs from the 0 a new variant starts with, which forces that variant's first
    // uniform upload.
    std::uint64_t viewSerial = 0;
    Program sky, overlay, upscale;
    GLint upscaleTexture = -1;
    bool flat = false;
    // Takes effect on desktop GL alone: the GL_SAMPLES_PASSED query it needs is not part of OpenGL
    // ES 3.0.
    bool countFragments = false;
    GLuint fragmentQuery = 0;
    GLint skyInvViewProj = -1, skyTop = -1, skyHorizon = -1, skyGround = -1, skySunDir = -1,
          skySunColor = -1;
    GLint overlayScreen = -1, overlayTexture = -1;

    GLuint instanceVbo = 0;
    GLsizeiptr instanceBytes = 0;
    GLuint particleVao = 0, particleCornerVbo = 0, particleEbo = 0, particleVbo = 0;
    GLsizeiptr particleBytes = 0;
    // Has no attributes enabled. Core-profile GL still wants a vertex array bound for a draw, so
    // the sky and the upscale pass share this empty one.
    GLuint skyVao = 0;
    GLuint overlayVao = 0, overlayVbo = 0, overlayEbo = 0;
    GLsizeiptr overlayBytes = 0;
    // Number of quads the overlay's index buffer already covers. The index pattern does not depend
    // on the vertices, so the buffer is rewritten only when a frame brings more quads than this.
    std::size_t overlayIndexQuads = 0;

    GLuint fbo = 0, fboColor = 0, fboDepth = 0;
    bool capturing = false;
    // The smaller target the views draw into at a render scale under 1; upscaled into the
    // window before the overlay.
    GLuint sceneFbo = 0, sceneColor = 0, sceneDepth = 0;
    int sceneW = 0, sceneH = 0;
    bool scaledFrame = false;
    // Size of the framebuffer now bound for drawing: the capture, the scaled scene target or the
    // window. Viewports are computed from it, so it must change whenever the binding does.
    int targetW = 1, targetH = 1;

    // Packing space for instances and then for particles, reused to avoid an allocation per view.
    // Sharing it works because glBufferSubData has copied the contents by the time it returns.
    std::vector<float> scratch;
    // Shadow of GL's bound program, letting use() skip redundant binds. It stays right only while
    // programs are bound through use().
    GLuint currentProgram = 0;

    // Frames in flight. A software rasteriser queues every frame's binned triangles until its
    // threads have drawn them, and an offscreen or compositor swap need not wait for that: the
    // game could run frames ahead and the driver's queue grow to gigabytes. One frame may be
    // drawn while the next is submitted, no more.
    GLsync frameFences[2] = {};
    int fenceSlot = 0;

    // Needs the context to be current. It also runs after an init that stopped halfway: the buffer
    // and array names are then still 0, which the glDelete calls ignore. The alive token goes
    // after this body, as a member, and from then on surviving mesh and texture resources leave GL
    // alone.
    ~Impl() {
        for (GLsync& f : frameFences)
            if (f) glDeleteSync(f);
        if (fbo) releaseCapture();
        releaseSceneTarget();
        const GLuint buffers[] = {instanceVbo, particleCornerVbo, particleEbo,
                                  particleVbo, overlayVbo,        overlayEbo};
        glDeleteBuffers(6, buffers);
        const GLuint arrays[] = {particleVao, skyVao, overlayVao};
        glDeleteVertexArrays(3, arrays);
        for (Program* p : {&sky, &overlay, &upscale, &flatMesh.program, &flatParticle.program})
            if (p->id) glDeleteProgram(p->id);
        for (auto& byFog : meshVariants)
            for (auto& byLit : byFog)
                for (auto& byWater : byLit)
                    for (Variant& v : byWater)
                        if (v.program.id) glDeleteProgram(v.program.id);
        for (auto& byFog : particleVariants)
            for (Variant& v : byFog)
                if (v.program.id) glDeleteProgram(v.program.id);
        if (fragmentQuery) glDeleteQueries(1, &fragmentQuery);
    }

    void use(const Program& p) {
        if (currentProgram != p.id) glUseProgram(p.id);
        currentProgram = p.id;
    }

    // ---- resources -----------------------------------------------------------------------

    GlMesh& meshFor(const Mesh& m) {
        auto* gm = dynamic_cast<GlMesh*>(m.gpu().resource.get());
        // An expired owner locks to null, which also differs from alive, so one test covers a
        // resource left by a dead renderer and one made by another living renderer. Storing the
        // fresh resource destroys the old one.
        if (!gm || gm->owner.lock() != alive) {
            auto fresh = std::make_unique<GlMesh>();
            fresh->owner = alive;
            glGenVertexArrays(1, &fresh->vao);
            glGenBuffers(4, fresh->vbo);
            glGenBuffers(1, &fresh->ebo);
            gm = fresh.get();
            m.gpu().resource = std::move(fresh);
        }
        // The usual path: an unchanged mesh costs one comparison and no GL call.
        if (gm->version == m.version()) return *gm;
        const GLenum usage = m.dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
        const GLsizei n = static_cast<GLsizei>(m.vertexCount());
        glBindVertexArray(gm->vao);
        auto attribute = [&](GLuint slot, GLuint buffer, GLint size, const void* data,
                             std::size_t count, std::size_t elementBytes) {
            // A stream is used only if it has exactly one element per vertex. With 24 positions,
            // 24 normals and no uvs, the normals go up and the uv slot is disabled; a stream of 23
            // would be dropped too, because reading it as an array would run past its end.
            if (count != static_cast<std::size_t>(n) || n == 0) {
                glDisableVertexAttribArray(slot);
                return false;
            }
            glBindBuffer(GL_ARRAY_BUFFER, buffer);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * elementBytes), data,
                         usage);
            // Records the buffer bound to GL_ARRAY_BUFFER at this moment in the vertex array, so
            // the bind above has to come first. Stride 0 means tightly packed, which the separate
            // buffers allow.
            glVertexAttribPointer(slot, size, GL_FLOAT, GL_FALSE, 0, nullptr);
            glEnableVertexAttribArray(slot);
            return true;
        };
        attribute(kPosition, gm->vbo[0], 3, m.positions().data(), m.positions().size(),
                  sizeof(Vector3));
        gm->hasNormals = attribute(kNormal, gm->vbo[1], 3, m.normals().data(), m.normals().size(),
                                   sizeof(Vector3));
        gm->hasUvs = attribute(kUv, gm->vbo[2], 2, m.uvs().data(), m.uvs().size(), sizeof(Vector2));
        gm->hasColors =
            attribute(kColor, gm->vbo[3], 4, m.colors().data(), m.colors().size(), sizeof(Color));
        // The element buffer binding is part of the vertex array's state, so it is made while
        // gm->vao is bound and needs no repeat at draw time. It is also why the vertex array is
        // unbound before returning: a later element buffer bind would otherwise land in this mesh.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gm->ebo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(m.indices().size() * sizeof(std::uint32_t)),
                     m.indices().data(), usage);
        // Makes the five per-object slots advance once per instance and not once per vertex. The
        // divisor is kept in the vertex array and has no effect while those slots are disabled.
        for (GLuint a = kModel0; a <= kTint; ++a)
            glVertexAttribDivisor(a, 1);
        // Zero indices is a valid state: the draw then takes the vertices in order, three to a
        // triangle.
        gm->indexCount = static_cast<GLsizei>(m.indices().size());
        gm->vertexCount = n;
        gm->version = m.version();
        glBindVertexArray(0);
        return *gm;
    }

    // Returns the GL name for t, uploading first if its version changed. A null or empty texture
    // becomes the shared white one, so an untextured material shows its plain colour through the
    // same shader. An upload leaves the texture bound on the active unit but the early return
    // binds nothing, so callers bind the result themselves.
    GLuint textureFor(const Texture* t) {
        if (!t || t->image().empty()) t = Texture::white().get();
        auto* gt = dynamic_cast<GlTexture*>(t->gpu().resource.get());
        if (!gt || gt->owner.lock() != alive) {
            auto fresh = std::make_unique<GlTexture>();
            fresh->owner = alive;
            glGenTextures(1, &fresh->id);
            gt = fresh.get();
            t->gpu().resource = std::move(fresh);
        }
        if (gt->version == t->version()) return gt->id;
        const Image& src = t->image();
        glBindTexture(GL_TEXTURE_2D, gt->id);
        // Rows are packed without padding. With GL's default alignment of 4, a one-channel image 5
        // texels wide would be read as 8 bytes per row and come out skewed.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // White with coverage in alpha (a font's glyph page): one channel is a quarter of the
        // driver's memory, read back as (1, 1, 1, coverage).
        const std::size_t texels = src.rgba.size() / 4;
        // A single texel gains nothing from the compact form, so a 1x1 texture goes the plain way.
        // For larger ones the loop stops at the first texel that is not white.
        bool whiteAlpha = texels > 1;
        // The AND of the three channels is 255 only when each of them is 255: 255, 255, 254 gives
        // 254 and ends the search.
        for (std::size_t i = 0; whiteAlpha && i < texels; ++i)
            whiteAlpha = (src.rgba[i * 4] & src.rgba[i * 4 + 1] & src.rgba[i * 4 + 2]) == 255;
        if (whiteAlpha) {
            // GL's first row is the bottom one: v = 0 at the bottom.
            std::vector<std::uint8_t> alpha(texels);
            for (int y = 0; y < src.height; ++y) {
                // Rows are copied in reverse: for a height of 4, GL row 0 comes from source row 3
                // and GL row 3 from source row 0.
                const std::size_t from = static_cast<std::size_t>(src.height - 1 - y) * src.width;
                const std::size_t to = static_cast<std::size_t>(y) * src.width;
                for (int x = 0; x < src.width; ++x)
                    alpha[to + x] = src.rgba[(from + x) * 4 + 3];
            }
            glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, src.width, src.height, 0, GL_RED,
                         GL_UNSIGNED_BYTE, alpha.data());
            // Reads red, green and blue as constant 1 and takes alpha from the stored channel, so
            // shaders need no special case for this format.
            const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
            for (int c = 0; c < 4; ++c)
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R + c, swizzle[c]);
        } else {
            // Flips a copy because the asset's own pixels must keep their row order.
            Image img = src;
            img.flipVertically();
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.width, img.height, 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, img.rgba.data());
            // Swizzles stay with the texture object. If an earlier version of this texture was
            // uploaded as white with coverage, its swizzle would still be in force, so the normal
            // mapping is set back explicitly.
            const GLint identity[4] = {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
            for (int c = 0; c < 4; ++c)
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R + c, identity[c]);
        }
        const bool mips = t->filter() == TextureFilter::Trilinear;
        // Has to follow the upload of level 0, from which the smaller levels are made, and be
        // repeated for each new version.
        if (mips) glGenerateMipmap(GL_TEXTURE_2D);
        const GLint mag = t->filter() == TextureFilter::Point ? GL_NEAREST : GL_LINEAR;
        // A mipmapped filter is chosen only when the levels were generated; without them the
        // texture would be incomplete and could not be sampled properly.
        const GLint min = t->filter() == TextureFilter::Point ? GL_NEAREST
                          : mips                              ? GL_LINEAR_MIPMAP_LINEAR
                                                              : GL_LINEAR;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
        const GLint wrap = t->wrap() == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        gt->version = t->version();
        return gt->id;
    }

    // ---- set-up ----------------------------------------------------------------------------

    static std::string defines(int fog, bool lit, bool water, bool twoSided = false) {
        return "#define FOG_MODE " + std::to_string(fog) + "\n#define LIT " + (lit ? "1" : "0") +
               "\n#define WATER " + (water ? "1" : "0") + "\n#define TWO_SIDED " +
               (twoSided ? "1" : "0") + "\n";
    }

    bool buildVariant(Variant& v, const char* name, const char* vs, const char* fs,
                      const std::string& defs, std::string* error) {
        // Set before the attempt, so a variant that fails counts as built and is not retried every
        // frame.
        v.built = true;
        if (!buildProgram(v.program, name, vs, fs, es, error, defs)) {
            // A failed link leaves a program object behind. Clearing the id as well keeps the
            // destructor from deleting it a second time.
            if (v.program.id) glDeleteProgram(v.program.id);
            v.program.id = 0;
            return false;
        }
        v.locs.find(v.program);
        return true;
    }

    Variant& meshVariant(int fog, bool lit, bool water, bool twoSided) {
        // Only light worked out per vertex needs telling the sides apart.
        twoSided = twoSided && lit && !water;
        // Water counts only on lit materials, and two-sidedness only on lit ones without water. An
        // unlit, two-sided water material at fog 1 therefore uses slot [1][0][0][0], and a lit one
        // [1][1][1][0]. The defines passed below are folded the same way, so slot and program
        // agree.
        Variant& v = meshVariants[fog][lit ? 1 : 0][water && lit ? 1 : 0][twoSided ? 1 : 0];
        if (!v.built) {
            std::string error;
            if (!buildVariant(v, "mesh", render::gl::kMeshVertex, render::gl::kMeshFragment,
                              defines(fog, lit, water && lit, twoSided), &error))
                Log::error("{}", error);
        }
        return v;
    }

    // Particles vary by fog and lighting alone; water and two-sided are passed as 0. Like mesh
    // variants, they are compiled at first use, which can cost time in the middle of a frame.
    Variant& particleVariant(int fog, bool lit) {
        Variant& v = particleVariants[fog][lit ? 1 : 0];
        if (!v.built) {
            std::string error;
            if (!buildVariant(v, "particle", render::gl::kParticleVertex,
                              render::gl::kParticleFragment, defines(fog, lit, false), &error))
                Log::error("{}", error);
        }
        return v;
    }

    // Binds a program, with this view's uniforms the first time it is used for the view.
    const SurfaceLocs& useFor(Variant& variant, const RenderView& v, const Matrix4x4& viewProj) {
        // The program must be bound before its uniforms are set, because glUniform calls act on
        // the bound program. Uniform values persist per program, so a variant used by ten batches
        // of one view receives the shared values once.
        use(variant.program);
        if (variant.view != viewSerial) {
            variant.view = viewSerial;
            setSurfaceUniforms(variant.locs, v, viewProj);
        }
        return variant.locs;
    }

    // Builds the programs, looks up their uniforms and sets up the vertex arrays for particles,
    // sky and overlay. On failure it returns false with the objects made so far left in place, and
    // the destructor frees them.
    bool init(std::string* error) {
        // The fullest variants up front, so a shader that cannot build fails here.
        if (!buildVariant(meshVariants[1][1][1][0], "mesh", render::gl::kMeshVertex,
                          render::gl::kMeshFragment, defines(1, true, true), error) ||
            !buildVariant(meshVariants[1][1][0][1], "mesh", render::gl::kMeshVertex,
                          render::gl::kMeshFragment, defines(1, true, false, true), error) ||
            !buildVariant(particleVariants[1][1], "particle", render::gl::kParticleVertex,
                          render::gl::kParticleFragment, defines(1, true, false), error) ||
            !buildProgram(sky, "sky", render::gl::kSkyVertex, render::gl::kSkyFragment, es,
                          error) ||
            !buildProgram(overlay, "overlay", render::gl::kOverlayVertex,
                          render::gl::kOverlayFragment, es, error) ||
            !buildProgram(upscale, "upscale", render::gl::kUpscaleVertex,
                          render::gl::kUpscaleFragment, es, error) ||
            !buildVariant(flatMesh, "flat mesh", render::gl::kMeshVertex,
                          render::gl::kFlatFragment, {}, error) ||
            !buildVariant(flatParticle, "flat particle", render::gl::kParticleVertex,
                          render::gl::kFlatFragment, {}, error))
            return false;
        // The sky, upscale and overlay programs have uniforms of their own and do not go through
        // SurfaceLocs, so their locations are fetched once here, after linking has succeeded.
        skyInvViewProj = sky.loc("uInvViewProj");
        skyTop = sky.loc("uTop");
        skyHorizon = sky.loc("uHorizon");
        skyGround = sky.loc("uGround");
        skySunDir = sky.loc("uSunDir");
        skySunColor = sky.loc("uSunColor");
        upscaleTexture = upscale.loc("uTexture");
        overlayScreen = overlay.loc("uScreen");
        overlayTexture = overlay.loc("uTexture");

        glGenBuffers(1, &instanceVbo);

        // Particles: one shared quad, instanced.
        glGenVertexArrays(1, &particleVao);
        glGenBuffers(1, &particleCornerVbo);
        glGenBuffers(1, &particleEbo);
        glGenBuffers(1, &particleVbo);
        glBindVertexArray(particleVao);
        const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
        glBindBuffer(GL_ARRAY_BUFFER, particleCornerVbo);
        glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
        glEnableVertexAttribArray(0);
        const std::uint32_t quad[] = {0, 1, 2, 0, 2, 3};
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, particleEbo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
        // Slots 1 to 3 hold per-particle data and step once per instance, while slot 0 walks the
        // quad's four corners. Their pointers are not set here because the offset depends on the
        // batch; drawParticles supplies them.
        for (GLuint a = 1; a <= 3; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
        glBindVertexArray(0);

        glGenVertexArrays(1, &skyVao);

        glGenVertexArrays(1, &overlayVao);
        glGenBuffers(1, &overlayVbo);
        glGenBuffers(1, &overlayEbo);
        glBindVertexArray(overlayVao);
        glBindBuffer(GL_ARRAY_BUFFER, overlayVbo);
        // Bound while overlayVao is current, so the vertex array remembers it. doDrawOverlay
        // relies on that when it fills GL_ELEMENT_ARRAY_BUFFER after binding the array and nothing
        // else.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, overlayEbo);
        // Eight floats make a stride of 32 bytes, with the three attributes at byte offsets 0, 8
        // and 16. The static_assert in doDrawOverlay guards this size.
        const GLsizei stride = sizeof(OverlayVertex);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(2 * sizeof(float)));
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(4 * sizeof(float)));
        for (GLuint a = 0; a < 3; ++a)
            glEnableVertexAttribArray(a);
        glBindVertexArray(0);

        // GL errors are sticky until read, so one check at the end catches a failure in the calls
        // above without testing each of them.
        const GLenum err = glGetError();
        if (err != GL_NO_ERROR) {
            if (error) *error = "GL error " + std::to_string(err) + " during set-up";
            return false;
        }
        return true;
    }

    // ---- frame targets ---------------------------------------------------------------------

    void releaseCapture() {
        // Switches drawing back to the window, so code that goes on drawing afterwards must bind
        // its own target. Zeroing the names afterwards is what marks the capture as gone.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &fbo);
        const GLuint rbs[] = {fboColor, fboDepth};
        glDeleteRenderbuffers(2, rbs);
        fbo = fboColor = fboDepth = 0;
    }

    // Creates the offscreen target for a screenshot and leaves it bound. It returns false, with
    // nothing left allocated, if the size is beyond the GPU's limit or the framebuffer is
    // incomplete; doBeginFrame then draws the frame as an ordinary one.
    bool makeCapture(int w, int h) {
        GLint maxSize = 0;
        glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
        if (w > maxSize || h > maxSize) {
            Log::warn("screenshot {}x{} exceeds the GPU's {} pixels", w, h, maxSize);
            return false;
        }
        glGenFramebuffers(1, &fbo);
        glGenRenderbuffers(1, &fboColor);
        glGenRenderbuffers(1, &fboDepth);
        glBindRenderbuffer(GL_RENDERBUFFER, fboColor);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
        glBindRenderbuffer(GL_RENDERBUFFER, fboDepth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, fboColor);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  fboDepth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::warn("screenshot framebuffer {}x{} incomplete", w, h);
            releaseCapture();
            return false;
        }
        return true;
    }

    // Before a frame's first GL work: the frame before last must be drawn.
    void waitForFrameBeforeLast() {
        // The slot about to be reused still holds the fence from two frames ago. Frame 0 fills
        // slot 0 and frame 1 slot 1, so frame 2 waits for frame 0 while frame 1 may still be in
        // progress. In the first two frames the slot is null and there is no wait.
        GLsync& f = frameFences[fenceSlot];
        if (!f) return;
        // Long enough for any real frame; a lost context must not hang the game.
        constexpr GLuint64 kTimeoutNs = 2'000'000'000;
        // The flush bit makes sure the fence has been sent to the GPU; without it the wait could
        // sit out its full timeout. The result is ignored: after a timeout the game simply carries
        // on.
        glClientWaitSync(f, GL_SYNC_FLUSH_COMMANDS_BIT, kTimeoutNs);
        glDeleteSync(f);
        f = nullptr;
    }
    // Called once per frame after its last GL work. The slot is empty by then because
    // waitForFrameBeforeLast cleared it at the start of the frame; without that call, the old
    // fence would be overwritten and leaked.
    void fenceFrame() {
        frameFences[fenceSlot] = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        fenceSlot = 1 - fenceSlot;
    }

    void releaseSceneTarget() {
        if (!sceneFbo) return;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &sceneFbo);
        glDeleteTextures(1, &sceneColor);
        glDeleteRenderbuffers(1, &sceneDepth);
        sceneFbo = sceneColor = sceneDepth = 0;
        sceneW = sceneH = 0;
    }

    // Keeps the existing target while the size is unchanged and rebuilds it otherwise. On failure
    // nothing stays allocated and false tells doBeginFrame to draw straight to the window.
    bool ensureSceneTarget(int w, int h) {
        if (sceneFbo && sceneW == w && sceneH == h) return true;
        releaseSceneTarget();
        glGenFramebuffers(1, &sceneFbo);
        // Colour is a texture, unlike in the capture target, because resolveScaledFrame samples
        // it. Linear filtering smooths the upscale, and clamping keeps the opposite edge from
        // bleeding in at the borders.
        glGenTextures(1, &sceneColor);
        glGenRenderbuffers(1, &sceneDepth);
        glBindTexture(GL_TEXTURE_2D, sceneColor);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindTexture(GL_TEXTURE_2D, 0);
        glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColor,
                               0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  sceneDepth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::warn("render target {}x{} incomplete: drawing at full size", w, h);
            releaseSceneTarget();
            return false;
        }
        sceneW = w;
        sceneH = h;
        return true;
    }

    // Upscales the views into the window; from here on the frame draws at the window's size.
    void resolveScaledFrame() {
        // Both doDrawOverlay and doEndFrame call this, and whichever comes first does the work. A
        // frame without an overlay is thus still upscaled, and one with an overlay is not upscaled
        // over it.
        if (!scaledFrame) return;
        scaledFrame = false;
        const int ww = std::max(1, window->drawableWidth());
        const int wh = std::max(1, window->drawableHeight());
        // A textured triangle over the window: a software rasteriser's scaled blit is several
        // times dearer than drawing it.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        // Later viewports are computed from these, so the overlay is laid out on the window's
        // pixels and not on the smaller scene target's.
        targetW = ww;
        targetH = wh;
        // The views leave their own blending, culling and depth state behind. Each is switched off
        // so that the triangle reaches every pixel unchanged, and the depth test and mask are
        // restored at the end.
        glViewport(0, 0, targetW, targetH);
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        glDepthMask(GL_FALSE);
        // Every pixel is drawn over: cleared, a tiled software rasteriser need not read the
        // window's last frame back in first.
        glClear(GL_COLOR_BUFFER_BIT);
        use(upscale);
        glUniform1i(upscaleTexture, 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, sceneColor);
        glBindVertexArray(skyVao);  // no attributes: the corners come from gl_VertexID
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindVertexArray(0);
        glDepthMask(GL_TRUE);
        glEnable(GL_DEPTH_TEST);
    }

    // Reads a framebuffer, 0 being the window, into an image with the top row first. GL returns
    // the bottom row first, hence the flip. Only the read binding is touched, and it ends at 0, so
    // the draw target stays as it was.
    Image readTarget(GLuint framebuffer, int w, int h) const {
        Image img(w, h);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        img.flipVertically();
        return img;
    }

    // ---- drawing ---------------------------------------------------------------------------

    void setSurfaceUniforms(const SurfaceLocs& l, const RenderView& v, const Matrix4x4& viewProj) {
        const RenderSettings& s = v.lighting.settings;
        glUniformMatrix4fv(l.viewProj, 1, GL_FALSE, viewProj.data());
        // Texture unit 0, matching the unit setMaterial activates before it binds.
        glUniform1i(l.texture, 0);
        glUniform3f(l.sunDir, v.lighting.sunDirection.x, v.lighting.sunDirection.y,
                    v.lighting.sunDirection.z);
        uniformColor3(l.sunColor, v.lighting.sun);
        uniformColor3(l.ambient, v.lighting.ambient);
        glUniform3f(l.eye, v.eye.x, v.eye.y, v.eye.z);
        glUniform3f(l.fogParams, s.fogStartDistance, s.fogEndDistance, s.fogDensity);
        uniformColor3(l.fogColor, s.fogColor);
        glUniform3f(l.camRight, v.right.x, v.right.y, v.right.z);
        glUniform3f(l.camUp, v.up.x, v.up.y, v.up.z);
    }

    // Runs for each batch, after useFor has bound the program that l belongs to. Unit 0 is made
    // active before textureFor is called, since an upload binds the texture on whichever unit is
    // active.
    void setMaterial(const SurfaceLocs& l, const Material& m) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, textureFor(m.texture.get()));
        glUniform4f(l.color, m.color.r, m.color.g, m.color.b, m.color.a);
        glUniform4f(l.uvTransform, m.textureScale.x, m.textureScale.y, m.textureOffset.x,
                    m.textureOffset.y);
        // Additive counts only together with transparent, the same condition under which setBlend
        // picks additive blending.
        glUniform1i(l.additive, m.transparent && m.additive ? 1 : 0);
        // Water is told where its viewer stands (the game feeds "_CamPos"); its program then
        // shows the sun's glint and a brighter, more solid surface at grazing angles.
        if (l.camPos >= 0) {
            // Location -1 means the bound variant has no such uniform, and the lookup by name is
            // then skipped.
            const Vector4 c = m.getVector("_CamPos");
            glUniform4f(l.camPos, c.x, c.y, c.z, c.w);
        }
    }

    // Opaque surfaces write depth. Transparent ones still test against it but do not write it, so
    // overlapping transparent surfaces do not cut each other out. The depth mask may be left off
    // here, so doDrawView turns it back on before anything is cleared.
    void setBlend(const Material& m) {
        if (!m.transparent) {
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
            return;
        }
        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);
        // Destination alpha stays 1, so captures and compositors see an opaque frame.
        if (m.additive)
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        else
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    }

    void drawSky(const RenderView& v) {
        const RenderSettings& s = v.lighting.settings;
        Matrix4x4 rotOnly = v.view;
        // Clears the translation column so the sky turns with the camera but does not shift as it
        // moves. The inverse then takes a screen corner back to a view direction in world space.
        rotOnly(0, 3) = rotOnly(1, 3) = rotOnly(2, 3) = 0;
        const Matrix4x4 inv = (v.projection * rotOnly).inverse();
        // When fog tints the horizon, the ground below takes the fog colour too, so distant fogged
        // objects blend into the sky without a visible edge.
        const Color horizon = s.fog && s.fogTintsHorizon ? s.fogColor : s.horizonColor;
        use(sky);
        glUniformMatrix4fv(skyInvViewProj, 1, GL_FALSE, inv.data());
        uniformColor3(skyTop, s.skyColor);
        uniformColor3(skyHorizon, horizon);
        uniformColor3(skyGround, s.fog && s.fogTintsHorizon ? s.fogColor : s.groundColor);
        glUniform3f(skySunDir, v.lighting.sunDirection.x, v.lighting.sunDirection.y,
                    v.lighting.sunDirection.z);
        uniformColor3(skySunColor, v.lighting.sun);
        // Drawn after the opaque objects at the far plane: only the pixels they left uncovered
        // pay for the sky's shading.
        glEnable(GL_DEPTH_TEST);
        // Depth was cleared to the farthest value and the sky lies exactly there, so the usual
        // GL_LESS would reject it on every uncovered pixel. GL_LESS is put back afterwards for the
        // transparent batches.
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        glDepthMask(GL_FALSE);
        glBindVertexArray(skyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindVertexArray(0);
        glDepthFunc(GL_LESS);
    }

    // Draws one mesh batch and returns how many GL draw calls it took: 1 when instanced, otherwise
    // one per object. With instanced set, doDrawView must already have uploaded this view's items,
    // as b.first indexes that buffer.
    int drawMeshBatch(const RenderView& v, const DrawBatch& b, bool instanced) {
        GlMesh& gm = meshFor(*b.mesh);
        glBindVertexArray(gm.vao);
        // Used wherever the matching array is disabled. These constants belong to the context and
        // not to the vertex array, so another mesh's draw may have changed them and they are set
        // again each time: normal up, uv zero, white.
        if (!gm.hasNormals) glVertexAttrib3f(kNormal, 0, 1, 0);
        if (!gm.hasUvs) glVertexAttrib2f(kUv, 0, 0);
        if (!gm.hasColors) glVertexAttrib4f(kColor, 1, 1, 1, 1);
        auto draw = [&](GLsizei instances) {
            if (gm.indexCount > 0) {
                // A negative count asks for the plain, uninstanced call; the loop below passes -1.
                if (instances < 0)
                    glDrawElements(GL_TRIANGLES, gm.indexCount, GL_UNSIGNED_INT, nullptr);
                else
                    glDrawElementsInstanced(GL_TRIANGLES, gm.indexCount, GL_UNSIGNED_INT, nullptr,
                                            instances);
            } else {
                if (instances < 0)
                    glDrawArrays(GL_TRIANGLES, 0, gm.vertexCount);
                else
                    glDrawArraysInstanced(GL_TRIANGLES, 0, gm.vertexCount, instances);
            }
        };
        if (instanced) {
            if (!gm.instanceArrays) {
                for (GLuint a = kModel0; a <= kTint; ++a)
                    glEnableVertexAttribArray(a);
                gm.instanceArrays = true;
            }
            glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
            const GLsizei stride = kInstanceFloats * sizeof(float);
            // The pointers are moved to the batch's first instance, as these draw calls have no
            // base-instance argument. For first = 3 and a stride of 80, the columns start at bytes
            // 240, 256, 272 and 288 and the tint at 304.
            const std::size_t base = static_cast<std::size_t>(b.first) * stride;
            for (GLuint c = 0; c < 4; ++c)
                glVertexAttribPointer(kModel0 + c, 4, GL_FLOAT, GL_FALSE, stride,
                                      reinterpret_cast<const void*>(base + c * 4 * sizeof(float)));
            glVertexAttribPointer(kTint, 4, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(base + 16 * sizeof(float)));
            draw(static_cast<GLsizei>(b.count));
            return 1;
        }
        // One call per object, the matrix as constant attributes: the uninstanced baseline.
        if (gm.instanceArrays) {
            for (GLuint a = kModel0; a <= kTint; ++a)
                glDisableVertexAttribArray(a);
            gm.instanceArrays = false;
        }
        for (std::uint32_t k = 0; k < b.count; ++k) {
            const DrawItem& it = v.items[b.first + k];
            // The matrix is stored column by column, so column c starts at float c * 4, the same
            // order the instanced path copies in one piece.
            for (GLuint c = 0; c < 4; ++c)
                glVertexAttrib4fv(kModel0 + c, it.model.m + c * 4);
            glVertexAttrib4f(kTint, it.tint.r, it.tint.g, it.tint.b, it.tint.a);
            draw(-1);
        }
        return static_cast<int>(b.count);
    }

    // Expects particleVbo to hold this view's particles. Each batch is a single instanced draw of
    // the shared quad; for first = 10 the attributes start at bytes 360, 376 and 392.
    int drawParticles(const DrawBatch& b) {
        glBindVertexArray(particleVao);
        glBindBuffer(GL_ARRAY_BUFFER, particleVbo);
        const GLsizei stride = kParticleFloats * sizeof(float);
        const std::size_t base = static_cast<std::size_t>(b.first) * stride;
        glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(base));
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(base + 4 * sizeof(float)));
        glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(base + 8 * sizeof(float)));
        glDrawElementsInstanced(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(b.count));
        return 1;
    }
};

// ---- GlRenderer ------------------------------------------------------------------------------

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {}

// The window's context must still be current: destroy the renderer before its window.
GlRenderer::~GlRenderer() = default;

// Makes the context current before any GL call. Returns null with the reason in error when set-up
// fails. The renderer keeps a plain pointer to window, which must therefore outlive it.
std::unique_ptr<GlRenderer> GlRenderer::create(Window& window, std::string* error) {
    window.makeCurrent();
    std::unique_ptr<GlRenderer> r(new GlRenderer());
    r->impl_->window = &window;
    r->impl_->es = window.api() == GraphicsApi::OpenGLES30;
    // On failure the renderer is destroyed on return, while the context is still current, which
    // frees whatever init had created.
    if (!r->impl_->init(error)) return nullptr;
    return r;
}

bool GlRenderer::gles() const {
    return impl_->es;
}

// Chooses the frame's target (capture, scaled scene or window), then clears it. A captureScale of
// 0 or less means no capture; a scale of 2 on a 1280x720 window draws into 2560x1440. The window
// size is kept at 1 or more so that a minimised window still gives a valid target.
void GlRenderer::doBeginFrame(int captureScale) {
    Impl& g = *impl_;
    const int w = std::max(1, g.window->drawableWidth());
    const int h = std::max(1, g.window->drawableHeight());
    g.waitForFrameBeforeLast();
    if (g.fbo) g.releaseCapture();
    const int superSize = std::max(captureScale, 1);
    g.capturing = captureScale > 0 && g.makeCapture(w * superSize, h * superSize);
    g.targetW = g.capturing ? w * superSize : w;
    g.targetH = g.capturing ? h * superSize : h;
    // Pictures are always taken at full size.
    const float scale = RenderQuality::current().renderScale;
    g.scaledFrame = false;
    // A scale within a thousandth of 1 counts as full size and avoids a pointless extra pass. At
    // 0.75, a 1280x720 window is drawn at 960x540.
    if (!g.capturing && scale < 0.999f) {
        const int sw = std::max(1, static_cast<int>(std::lround(w * scale)));
        const int sh = std::max(1, static_cast<int>(std::lround(h * scale)));
        g.scaledFrame = g.ensureSceneTarget(sw, sh);
        if (g.scaledFrame) {
            g.targetW = sw;
            g.targetH = sh;
        }
    } else if (g.sceneFbo && !g.capturing) {
        g.releaseSceneTarget();  // back at full size: the target's memory goes
    }
    glBindFramebuffer(GL_FRAMEBUFFER, g.capturing ? g.fbo : g.scaledFrame ? g.sceneFbo : 0);
    glViewport(0, 0, g.targetW, g.targetH);
    // glClear obeys the scissor box and the colour and depth masks, so whatever the last frame
    // left in them is reset before clearing.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glFrontFace(GL_CW);  // the engine's meshes wind clockwise seen from outside
    glCullFace(GL_BACK);
}

// Draws one camera's view and returns its number of mesh and particle draw calls; the sky is
// counted separately. Batches are drawn in the order given, and the sky goes in before the first
// one that is not opaque.
int GlRenderer::doDrawView(const RenderView& v, const std::vector<DrawBatch>& batches) {
    Impl& g = *impl_;
    // Rounds the edges and not the width, so neighbouring views meet without a gap or overlap. On
    // a target 101 wide split at 0.5, the shared edge is 51: the left view covers 0 to 51 and the
    // right one 51 to 101.
    const int x0 = static_cast<int>(std::lround(v.viewport.xMin() * g.targetW));
    const int y0 = static_cast<int>(std::lround(v.viewport.yMin() * g.targetH));
    const int x1 = static_cast<int>(std::lround(v.viewport.xMax() * g.targetW));
    const int y1 = static_cast<int>(std::lround(v.viewport.yMax() * g.targetH));
    const int w = std::max(0, x1 - x0), h = std::max(0, y1 - y0);
    // Leaves before any state is changed or a query is begun, so there is nothing to undo.
    if (w == 0 || h == 0) return 0;
    glViewport(x0, y0, w, h);
    glScissor(x0, y0, w, h);
    // The viewport alone does not limit glClear; the scissor box keeps this view's clear from
    // wiping the views beside it.
    glEnable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);

    const RenderSettings& s = v.lighting.settings;
    const bool counting = g.countFragments && !g.es;
    if (counting) {
        if (!g.fragmentQuery) glGenQueries(1, &g.fragmentQuery);
        glBeginQuery(GL_SAMPLES_PASSED, g.fragmentQuery);
    }
    bool skyPending = false;
    switch (v.clear) {
        case CameraClearFlags::Sky:
            if (s.skyGradient && !g.flat) {
                // Colour is left uncleared because the sky will later fill each pixel the opaque
                // objects do not cover.
                glClear(GL_DEPTH_BUFFER_BIT);
                skyPending = true;  // after the opaque objects
            } else {
                glClearColor(s.skyColor.r, s.skyColor.g, s.skyColor.b, 1);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            }
            break;
        case CameraClearFlags::SolidColor:
            glClearColor(v.background.r, v.background.g, v.background.b, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::DepthOnly:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Nothing:
            break;
    }

    const Matrix4x4 viewProj = v.projection * v.view;
    const bool instanced = batchOptions().instancing;

    // One upload of every instance of the view, and of every particle.
    if (instanced && !v.items.empty()) {
        g.scratch.resize(v.items.size() * kInstanceFloats);
        float* out = g.scratch.data();
        // Items are packed in list order, so a batch's first and count select the same objects
        // here as they do in v.items.
        for (const DrawItem& it : v.items) {
            std::memcpy(out, it.model.m, 16 * sizeof(float));
            out[16] = it.tint.r;
            out[17] = it.tint.g;
            out[18] = it.tint.b;
            out[19] = it.tint.a;
            out += kInstanceFloats;
        }
        growBuffer(GL_ARRAY_BUFFER, g.instanceVbo, g.instanceBytes,
                   static_cast<GLsizeiptr>(g.scratch.size() * sizeof(float)), g.scratch.data());
    }
    if (!v.particles.empty()) {
        g.scratch.resize(v.particles.size() * kParticleFloats);
        float* out = g.scratch.data();
        for (const ParticleQuad& q : v.particles) {
            const float vals[kParticleFloats] = {q.position.x, q.position.y, q.position.z,
                                                 q.size,       q.color.r,    q.color.g,
                                                 q.color.b,    q.color.a,    q.rotation};
            std::memcpy(out, vals, sizeof vals);
            out += kParticleFloats;
        }
        growBuffer(GL_ARRAY_BUFFER, g.particleVbo, g.particleBytes,
                   static_cast<GLsizeiptr>(g.scratch.size() * sizeof(float)), g.scratch.data());
    }

    // Invalidates the uniforms held by each variant at once. It has to happen before the first
    // useFor of the view, or a variant would draw with the previous camera and lighting.
    ++g.viewSerial;
    // These numbers index the variant tables and become FOG_MODE in the shaders, so the three must
    // stay in step: 0 no fog, 1 linear, 2 exponential, 3 any other mode.
    const int fogMode = !s.fog                              ? 0
                        : s.fogMode == FogMode::Linear      ? 1
                        : s.fogMode == FogMode::Exponential ? 2
                                                            : 3;
    const bool waterDetail = RenderQuality::current().waterDetail;

    glEnable(GL_DEPTH_TEST);
    int calls = 0;
    // Called at each batch that is not opaque and once more after the loop, but draws at most
    // once. The last call covers views that hold opaque batches alone, or none.
    auto sky = [&] {
        if (!skyPending) return;
        skyPending = false;
        g.drawSky(v);
        countSkyDrawCall();
    };
    for (const DrawBatch& b : batches) {
        // Comes before setBlend because drawSky turns blending and depth writes off; the batch
        // then sets both as it needs them.
        if (b.kind != DrawBatch::Kind::Opaque) sky();
        const Material& m = *b.material;
        g.setBlend(m);
        if (b.kind == DrawBatch::Kind::Particles) {
            Impl::Variant& p = g.flat ? g.flatParticle : g.particleVariant(fogMode, m.lit);
            g.setMaterial(g.useFor(p, v, viewProj), m);
            glDisable(GL_CULL_FACE);
            calls += g.drawParticles(b);
        } else {
            // Water detail needs both the quality setting and a material that has been given a
            // "_CamPos" vector; otherwise the surface is drawn as an ordinary mesh.
            const bool water = waterDetail && m.hasVector("_CamPos");
            Impl::Variant& p =
                g.flat ? g.flatMesh : g.meshVariant(fogMode, m.lit, water, m.doubleSided);
            g.setMaterial(g.useFor(p, v, viewProj), m);
            if (m.doubleSided)
                glDisable(GL_CULL_FACE);
            else
                glEnable(GL_CULL_FACE);
            calls += g.drawMeshBatch(v, b, instanced);
        }
    }
    sky();
    glBindVertexArray(0);
    if (counting) {
        glEndQuery(GL_SAMPLES_PASSED);
        GLuint passed = 0;
        // Waits until the GPU has finished the view, so counting slows the frame. The result
        // includes the sky, which is drawn before the query ends.
        glGetQueryObjectuiv(g.fragmentQuery, GL_QUERY_RESULT, &passed);
        addSceneFragments(passed);
    }
    // Leaves the whole target writable again for the next view, the upscale pass or the overlay.
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, g.targetW, g.targetH);
    return calls;
}

// Draws the overlay quads on top of the finished views and returns one call per run. Vertices come
// four to a quad, and each run is a stretch of consecutive quads sharing one texture.
int GlRenderer::doDrawOverlay(const std::vector<OverlayVertex>& vertices,
                              const std::vector<OverlayRun>& runs) {
    static_assert(sizeof(OverlayVertex) == 8 * sizeof(float));
    Impl& g = *impl_;
    g.resolveScaledFrame();
    const std::size_t quads = vertices.size() / 4;
    glBindVertexArray(g.overlayVao);
    if (quads > g.overlayIndexQuads) {
        std::vector<std::uint32_t> idx;
        // Grows at least twofold: after 100 quads, a frame with 150 writes indices for 200.
        const std::size_t n = std::max<std::size_t>(quads, g.overlayIndexQuads * 2);
        idx.reserve(n * 6);
        for (std::uint32_t q = 0; q < n; ++q) {
            const std::uint32_t b = q * 4;
            // Two triangles per quad around its first corner: quad 2 gives 8, 9, 10 and 8, 10, 11.
            // The corners must therefore be stored in order around the quad.
            idx.insert(idx.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
        }
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(idx.size() * sizeof(std::uint32_t)), idx.data(),
                     GL_STATIC_DRAW);
        g.overlayIndexQuads = n;
    }
    growBuffer(GL_ARRAY_BUFFER, g.overlayVbo, g.overlayBytes,
               static_cast<GLsizeiptr>(vertices.size() * sizeof(OverlayVertex)), vertices.data());

    glViewport(0, 0, g.targetW, g.targetH);
    // Quads simply cover one another in the order of the runs, so neither depth nor facing may
    // reject them.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    g.use(g.overlay);
    glUniform2f(g.overlayScreen, screenWidth(), screenHeight());
    glUniform1i(g.overlayTexture, 0);
    glActiveTexture(GL_TEXTURE0);
    int calls = 0;
    for (const OverlayRun& r : runs) {
        glBindTexture(GL_TEXTURE_2D, g.textureFor(r.texture));
        // Six indices of four bytes per quad: a run starting at quad 5 begins at byte 120 of the
        // index buffer.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(r.quadCount * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<std::size_t>(r.firstQuad) * 6 *
                                                     sizeof(std::uint32_t)));
        ++calls;
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    return calls;
}

// Finishes the frame, saves it if a path is given, and places the frame's fence. Returns true only
// when an image was written, so an ordinary frame without a path returns false. The buffers are
// not swapped here.
bool GlRenderer::doEndFrame(const std::string* capturePath) {
    Impl& g = *impl_;
    g.resolveScaledFrame();
    bool ok = false;
    const int ww = std::max(1, g.window->drawableWidth());
    const int wh = std::max(1, g.window->drawableHeight());
    if (g.capturing) {
        Image img = g.readTarget(g.fbo, g.targetW, g.targetH);
        // Forces alpha to opaque, so the saved picture does not depend on what drawing left in
        // that channel.
        for (std::size_t i = 3; i < img.rgba.size(); i += 4)
            img.rgba[i] = 255;
        ok = capturePath && img.savePng(*capturePath);
        // The window shows the frame as usual.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, g.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // Scales the capture to the window with linear filtering; a supersized picture is thereby
        // shrunk to fit. It must precede releaseCapture, which deletes the source.
        glBlitFramebuffer(0, 0, g.targetW, g.targetH, 0, 0, ww, wh, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        g.releaseCapture();
        g.capturing = false;
    } else if (capturePath) {
        // The offscreen target could not be made: keep the frame at window size.
        Image img = g.readTarget(0, ww, wh);
        for (std::size_t i = 3; i < img.rgba.size(); i += 4)
            img.rgba[i] = 255;
        ok = img.savePng(*capturePath);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    g.targetW = ww;
    g.targetH = wh;
    // Placed after the last drawing and copying, so the wait two frames later covers this frame's
    // work in full.
    g.fenceFrame();
    return ok;
}

// Reads the window's framebuffer, not a capture or scaled target. During a scaled frame the views
// reach the window only once the overlay or the end of the frame has upscaled them.
Image GlRenderer::readPixels() const {
    const int w = std::max(1, impl_->window->drawableWidth());
    const int h = std::max(1, impl_->window->drawableHeight());
    return impl_->readTarget(0, w, h);
}

// Blocks until the GPU has completed all commands issued so far, which makes it useful for timing
// and too costly for each frame.
void GlRenderer::finish() const {
    glFinish();
}

// Takes effect from the next view: meshes and particles use the flat programs, and a gradient sky
// becomes a plain clear to the sky colour.
void GlRenderer::setFlatShading(bool on) {
    impl_->flat = on;
}

void GlRenderer::setCountFragments(bool on) {
    impl_->countFragments = on;
}
