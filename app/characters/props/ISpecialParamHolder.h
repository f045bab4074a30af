#pragma once

namespace mirova {

class SpecialParam;

// Something on a character object that knows the parameters of the
// performance last started on it (the special player). Props look for it on
// the character's object to find a placement block for themselves.
class ISpecialParamHolder {
public:
    virtual ~ISpecialParamHolder() = default;
    virtual const SpecialParam& GetSpecialParam() const = 0;
};

}  // namespace mirova
