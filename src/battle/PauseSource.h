#pragma once

// What the battle asks each frame to know whether a menu holds it: the number of open screens and
// whether a popup is up. The scene's UI manager answers; without one nothing is open.
class PauseSource {
public:
    virtual ~PauseSource() = default;
    virtual int showUICount() const = 0;
    virtual bool isPopupShown() const = 0;

    static PauseSource* get() { return sp_Current; }
    // The source is not owned; pass nullptr before it goes.
    static void set(PauseSource* source) { sp_Current = source; }

private:
    static inline PauseSource* sp_Current = nullptr;
};
