#pragma once
// The low-frame-rate flag as the scene controller reads it, without knowing who measures the rate
// (the frame-rate governor of the app services). Components offering it derive from this as well.
class LowFrameRateFlag {
public:
    virtual bool IsFpsDown() const = 0;

protected:
    ~LowFrameRateFlag() = default;
};
