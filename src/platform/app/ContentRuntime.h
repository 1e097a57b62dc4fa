#pragma once

namespace sq {

class AssetRoot;
class GlContext;
class Scene;
class UiInput;

/// What a scene of the game needs around it, shared by the app, the benches and the tools: while
/// it lives, audio, animation and UI load from the asset root, the audio device is open (SDL's
/// dummy driver when asked: timed but unheard) and mesh colliders find their triangles
/// ("models/file.glb#NodeName").
///
/// A run that draws nothing (`drawn` false) loads nothing only drawing uses: pictures are read
/// for their sizes alone. What the game's logic needs (models' nodes and bounds, collision meshes,
/// animation, sounds' lengths) loads either way.
class ContentRuntime {
public:
    ContentRuntime(const AssetRoot& assets, bool dummyAudio, bool drawn = true);
    ~ContentRuntime();
    ContentRuntime(const ContentRuntime&) = delete;
    ContentRuntime& operator=(const ContentRuntime&) = delete;

    /// Adds the per-scene systems before loading: rendering (drawing only with a GL context),
    /// UI input and drawing, and renderer visibility (which target objects rely on, also with
    /// rendering off). Returns the UI input, where pointer events go in.
    static UiInput& AddSystems(Scene& scene, GlContext* gl);
};

}  // namespace sq
