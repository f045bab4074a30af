/*
 * Wraps an office code and answers questions about it: which office it is, which of two fixed
 * groups it falls in, and whether a list of office keys admits its assets. The code is stored as
 * given, without a range check, so an undefined number simply fails the tests. Two objects are
 * equal when their codes are.
 */
#pragma once

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace mirova {

// A character's office code. (Character record; kept with the asset records
// because each refers to the other. To be reconciled with the character module.)
class OfficeType {
public:
    // Shares the value 1 with OFFICE_TYPE_VELLCAST_JP, so InstanceDefault() also passes
    // IsVellcastJp() and IsWoman().
    static constexpr int OFFICE_TYPE_DEFAULT = 1;
    static constexpr int OFFICE_TYPE_VELLCAST_JP = 1;
    static constexpr int OFFICE_TYPE_BRIGHTUNE_JP = 2;
    static constexpr int OFFICE_TYPE_RUVO = 3;
    static constexpr int OFFICE_TYPE_VELLCAST_CHINA = 4;
    static constexpr int OFFICE_TYPE_VELLCAST_ID = 5;
    static constexpr int OFFICE_TYPE_VELLCAST_EN = 6;
    static inline const std::string OfficeTypeForVellcastJp = "vellcast_jp";
    static inline const std::string OfficeTypeForBrightuneJp = "brightune_jp";
    // Together the two lists hold each code from 1 to 6 once. A new office code needs an entry in
    // one of them, or IsMan() and IsWoman() are both false for it, as they are for 7.
    static constexpr std::array<int, 1> MAN_LIST = {2};
    static constexpr std::array<int, 5> WOMAN_LIST = {1, 3, 4, 5, 6};

    explicit OfficeType(int type) : type(type) {}
    static OfficeType Instance(int type) { return OfficeType(type); }
    static OfficeType InstanceDefault() { return OfficeType(OFFICE_TYPE_DEFAULT); }

    int GetValue() const { return type; }
    bool IsVellcastJp() const { return type == OFFICE_TYPE_VELLCAST_JP; }
    bool IsBrightuneJp() const { return type == OFFICE_TYPE_BRIGHTUNE_JP; }
    bool IsRuvo() const { return type == OFFICE_TYPE_RUVO; }
    bool IsVellcastChina() const { return type == OFFICE_TYPE_VELLCAST_CHINA; }
    bool IsVellcastId() const { return type == OFFICE_TYPE_VELLCAST_ID; }
    bool IsVellcastEn() const { return type == OFFICE_TYPE_VELLCAST_EN; }
    bool IsMan() const { return std::find(MAN_LIST.begin(), MAN_LIST.end(), type) != MAN_LIST.end(); }
    bool IsWoman() const { return std::find(WOMAN_LIST.begin(), WOMAN_LIST.end(), type) != WOMAN_LIST.end(); }

    // Office 1 needs "vellcast_jp" in the list, office 2 "brightune_jp"; other offices get nothing.
    bool IsAllowOfficeAsset(const std::vector<std::string>& officeTypeList) const {
        // The match is exact and case-sensitive, and an empty list admits nothing.
        auto has = [&](const std::string& key) {
            return std::find(officeTypeList.begin(), officeTypeList.end(), key) != officeTypeList.end();
        };
        // With the list {"brightune_jp"}, office 2 is allowed, while 1 and 4 are not.
        if (type == OFFICE_TYPE_VELLCAST_JP) return has(OfficeTypeForVellcastJp);
        if (type == OFFICE_TYPE_BRIGHTUNE_JP) return has(OfficeTypeForBrightuneJp);
        return false;
    }

    friend bool operator==(const OfficeType&, const OfficeType&) = default;

private:
    int type;
};

}  // namespace mirova
