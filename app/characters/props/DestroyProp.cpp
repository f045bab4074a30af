/*
 * Looks up the resident prop manager at the moment of the call and does nothing when there is
 * none.
 */
#include "app/characters/props/DestroyProp.h"

#include "app/characters/props/PropManager.h"
#include "app/characters/props/PropObject.h"
#include "app/frame/CommonDataProvider.h"

namespace mirova {

void DestroyProp::Invoke() const {
    PropManager* manager = CommonDataProvider::Instance().PropManager.Get();
    if (!manager) return;
    // TakeProp unlists all entries of the id but returns only the first one's object, so only that
    // object is destroyed.
    if (PropObject* obj = manager->TakeProp(managementId)) obj->Destroy();
}

}  // namespace mirova
