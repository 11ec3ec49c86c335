#pragma once

// The cover the screens lay over everything while a request the player waits for is out. The scene's UI
// manager implements it; without one nothing is covered.
class LoadingCover {
public:
    virtual ~LoadingCover() = default;
    virtual void setLoading(bool on) = 0;

    static LoadingCover* get() { return sp_Current; }
    // Not owned; pass nullptr before it goes.
    static void set(LoadingCover* cover) { sp_Current = cover; }

private:
    static inline LoadingCover* sp_Current = nullptr;
};
