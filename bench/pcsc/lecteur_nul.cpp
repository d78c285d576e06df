// A reader driver of pcsc-lite's that talks to no hardware: a card is always
// present and every command comes back as its answer at once. pcscd loads it
// (transmission.cpp) so that its SCardTransmit is measured without a reader's
// own time, as the library's Echange is with a test driver.
#include <cstring>

// pcsc-lite's driver header declares the entry points without C linkage.
extern "C" {
#include <ifdhandler.h>
#include <reader.h>
}

namespace {

const UCHAR ATR[] = {0x3B, 0x80, 0x80, 0x01, 0x01};

RESPONSECODE Octet(UCHAR valeur, PDWORD longueur, PUCHAR tampon)
{
    if (*longueur < 1)
        return IFD_ERROR_INSUFFICIENT_BUFFER;
    *tampon = valeur;
    *longueur = 1;
    return IFD_SUCCESS;
}

}  // namespace

extern "C" {

RESPONSECODE IFDHCreateChannelByName(DWORD, LPSTR)
{
    return IFD_SUCCESS;
}

RESPONSECODE IFDHCreateChannel(DWORD, DWORD)
{
    return IFD_SUCCESS;
}

RESPONSECODE IFDHCloseChannel(DWORD)
{
    return IFD_SUCCESS;
}

RESPONSECODE IFDHGetCapabilities(DWORD, DWORD etiquette, PDWORD longueur, PUCHAR valeur)
{
    switch (etiquette) {
    case TAG_IFD_ATR:
    case SCARD_ATTR_ATR_STRING:
        if (*longueur < sizeof ATR)
            return IFD_ERROR_INSUFFICIENT_BUFFER;
        std::memcpy(valeur, ATR, sizeof ATR);
        *longueur = sizeof ATR;
        return IFD_SUCCESS;
    case TAG_IFD_SIMULTANEOUS_ACCESS:
    case TAG_IFD_SLOTS_NUMBER: return Octet(1, longueur, valeur);
    case TAG_IFD_THREAD_SAFE:
    case TAG_IFD_SLOT_THREAD_SAFE: return Octet(0, longueur, valeur);
    default: return IFD_ERROR_TAG;
    }
}

RESPONSECODE IFDHSetCapabilities(DWORD, DWORD, DWORD, PUCHAR)
{
    return IFD_NOT_SUPPORTED;
}

RESPONSECODE IFDHSetProtocolParameters(DWORD, DWORD, UCHAR, UCHAR, UCHAR, UCHAR)
{
    return IFD_SUCCESS;
}

RESPONSECODE IFDHPowerICC(DWORD, DWORD action, PUCHAR atr, PDWORD longueur)
{
    if (action == IFD_POWER_DOWN) {
        *longueur = 0;
        return IFD_SUCCESS;
    }
    std::memcpy(atr, ATR, sizeof ATR);
    *longueur = sizeof ATR;
    return IFD_SUCCESS;
}

RESPONSECODE IFDHTransmitToICC(DWORD, SCARD_IO_HEADER, PUCHAR commande, DWORD lgCommande,
                               PUCHAR reponse, PDWORD lgReponse, PSCARD_IO_HEADER)
{
    if (*lgReponse < lgCommande) {
        *lgReponse = 0;
        return IFD_COMMUNICATION_ERROR;
    }
    std::memcpy(reponse, commande, lgCommande);
    *lgReponse = lgCommande;
    return IFD_SUCCESS;
}

RESPONSECODE IFDHControl(DWORD, DWORD, PUCHAR, DWORD, PUCHAR, DWORD, LPDWORD rendus)
{
    *rendus = 0;
    return IFD_NOT_SUPPORTED;
}

RESPONSECODE IFDHICCPresence(DWORD)
{
    return IFD_ICC_PRESENT;
}

}  // extern "C"
