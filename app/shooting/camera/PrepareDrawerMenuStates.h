#pragma once

#include "app/assets/AssetType.h"
#include "app/frame/SingleStateBehaviour.h"

namespace mirova {

class CameraViewDrawerTabs;

// A drawer tab's preparation: selects its tab, hands the drawer the hub's owned-asset lists (it
// rebuilds only for another character or costume), shows its kind's list, makes the drawer follow
// the displayed character, and moves on. Each tab is one state class below.
class PrepareDrawerMenuBase : public SingleStateBehaviour {
public:
    void OnStateBegin() override;

protected:
    virtual void SelectTab(CameraViewDrawerTabs& tabs) = 0;
    virtual AssetType Kind() const = 0;
};

class PrepareDrawerMenuFacial : public PrepareDrawerMenuBase {
protected:
    void SelectTab(CameraViewDrawerTabs& tabs) override;
    AssetType Kind() const override { return AssetType::InstanceFacial(); }
};

class PrepareDrawerMenuPose : public PrepareDrawerMenuBase {
protected:
    void SelectTab(CameraViewDrawerTabs& tabs) override;
    AssetType Kind() const override { return AssetType::InstancePose(); }
};

class PrepareDrawerMenuMotion : public PrepareDrawerMenuBase {
protected:
    void SelectTab(CameraViewDrawerTabs& tabs) override;
    AssetType Kind() const override { return AssetType::InstanceMotion(); }
};

class PrepareDrawerMenuSpecial : public PrepareDrawerMenuBase {
protected:
    void SelectTab(CameraViewDrawerTabs& tabs) override;
    AssetType Kind() const override { return AssetType::InstanceSpecial(); }
};

class PrepareDrawerMenuBackGround : public PrepareDrawerMenuBase {
protected:
    void SelectTab(CameraViewDrawerTabs& tabs) override;
    AssetType Kind() const override { return AssetType::InstanceBackGround(); }
};

}  // namespace mirova
