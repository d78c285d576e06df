// A work buffer obtained from the platform and released when it goes out of
// scope: work memory never outlives the call that obtained it.
#ifndef MIRDO_FRAME_TAMPON_H
#define MIRDO_FRAME_TAMPON_H

#include <cstddef>
#include <cstdint>

#include "platform/platform.h"

namespace mirdo {

class Tampon {
public:
    explicit Tampon(size_t taille) : octets_(static_cast<uint8_t *>(plateforme().Allouer(taille)))
    {}
    ~Tampon() { plateforme().Liberer(octets_); }
    Tampon(const Tampon &) = delete;
    Tampon &operator=(const Tampon &) = delete;

    explicit operator bool() const { return octets_ != nullptr; }
    uint8_t *octets() { return octets_; }
    char *texte() { return reinterpret_cast<char *>(octets_); }

private:
    uint8_t *octets_;
};

}  // namespace mirdo

#endif
