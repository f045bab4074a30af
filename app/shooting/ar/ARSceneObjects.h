#pragma once

namespace mirova {

class ARCanvas;
class ARCharacterVrmDisplay;
class ARComponents;
class ARPlaneDetection;
class CharacterVrm;
class VrmARInitializeMover;

// Look-ups the AR states share. Each logs why when the scene lacks the object
// and answers nullptr; the state then goes on without it.
class ARSceneObjects {
public:
    static ARComponents* Components(const char* caller);
    // The scene's viewport, when it is the AR one.
    static ARCharacterVrmDisplay* Display(const char* caller);
    // The character the running scene's viewport shows.
    static CharacterVrm* ShownCharacter(const char* caller);
    static VrmARInitializeMover* InitializeMover(const char* caller);
    static ARPlaneDetection* PlaneDetection(const char* caller);
};

}  // namespace mirova
