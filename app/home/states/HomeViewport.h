#pragma once

namespace mirova {

class HomeCharacterVrmCameraMover;
class HomeCharacterVrmDisplay;

// The current character viewport when it is the home one (the home start-up's character load makes
// it so); nullptr otherwise, with a warning naming `who`.
HomeCharacterVrmDisplay* CurrentHomeViewport(const char* who);
// The camera mover of that viewport, or nullptr (warned as above).
HomeCharacterVrmCameraMover* CurrentHomeCameraMover(const char* who);

}  // namespace mirova
