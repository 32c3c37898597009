#ifndef KX4700FP_BUSYCURSOR_H
#define KX4700FP_BUSYCURSOR_H

// Shows the busy cursor over every window for as long as it lives: for driver
// calls that can take seconds (opening a module on a slow network).
class kx4700fp_busyCursor
{
public:
    kx4700fp_busyCursor();
    ~kx4700fp_busyCursor();
    kx4700fp_busyCursor(const kx4700fp_busyCursor &) = delete;
    kx4700fp_busyCursor &operator=(const kx4700fp_busyCursor &) = delete;
};

#endif
