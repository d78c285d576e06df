"""The scenario of the declaration blocks (docs/langages.md), with the Python
block taken out of the page as mirdo.py, on the example configuration:
prints each step, and "scenario complete" when every call answered as
expected (exit status 0)."""
import ctypes
import sys

import mirdo

fautes = []


def attendre(etape, statut, attendu):
    print(f"{etape} {statut:#06x}")
    if statut != attendu:
        fautes.append(f"{etape}: {statut:#06x}, expected {attendu:#06x}")


def session(application, lecteur):
    numero, lad = ctypes.c_uint16(), ctypes.c_uint8()
    attendre("OuvrirSession " + lecteur.decode(),
             mirdo.OuvrirSession(application, lecteur, ctypes.byref(numero), ctypes.byref(lad)), 0)
    exclusivite = ctypes.c_uint16()
    nom_application = ctypes.create_string_buffer(mirdo.TAILLE_NOM_APPLICATION)
    nom_lecteur = ctypes.create_string_buffer(mirdo.TAILLE_NOM_LECTEUR)
    liste = b"%d:3" % numero.value
    attendre("DebutExclusivite", mirdo.DebutExclusivite(liste, nom_application, nom_lecteur,
                                                        ctypes.byref(exclusivite)), 0)
    return numero.value, exclusivite.value


def echanger(numero, texte, attendu):
    message = ctypes.create_string_buffer(texte, len(texte))
    reponse = ctypes.create_string_buffer(64)
    lg_message, lg_reponse = ctypes.c_uint32(len(texte)), ctypes.c_uint32(64)
    statut = mirdo.Echange(numero, 0, message, ctypes.byref(lg_message), reponse,
                           ctypes.byref(lg_reponse))
    attendre("Echange " + texte.decode(), statut, attendu)
    return reponse.raw[:lg_reponse.value] if statut == 0 else b""


def main():
    version = ctypes.create_string_buffer(4)
    nombre = ctypes.c_uint16(255)
    table = ctypes.create_string_buffer(255 * 8)
    attendre("LireVersion", mirdo.LireVersion(version, ctypes.byref(nombre), table), 0)
    if version.raw != b"0305" or nombre.value < 1:
        fautes.append(f"version {version.raw!r}, {nombre.value} drivers")

    echo, excl_echo = session(b"PYTHON", b"ECHO")
    if echanger(echo, b"BONJOUR", 0) != b"BONJOUR":
        fautes.append("no echo")
    contexte = ctypes.create_string_buffer(b"ABC", 3)
    taille = ctypes.c_uint16(3)
    attendre("EcritContexte", mirdo.EcritContexte(1, echo, contexte, ctypes.byref(taille)), 0)
    relu = ctypes.create_string_buffer(16)
    taille = ctypes.c_uint16(16)
    attendre("LitContexte", mirdo.LitContexte(1, echo, relu, ctypes.byref(taille)), 0)
    if relu.raw[:taille.value] != b"ABC":
        fautes.append(f"context read back: {relu.raw[:taille.value]!r}")

    # The channel tree to its end; the echo channel holds one session.
    rang, enregistrements, avec_session = ctypes.c_uint16(1), 0, 0
    while rang.value != 0:
        enregistrement = ctypes.create_string_buffer(mirdo.TAILLE_ENREGISTREMENT_MAX)
        taille = ctypes.c_uint16(mirdo.TAILLE_ENREGISTREMENT_MAX)
        statut = mirdo.usDump(2, echo, ctypes.byref(rang), ctypes.byref(taille), enregistrement)
        if statut != 0:
            attendre("usDump", statut, 0)
            break
        enregistrements += 1
        if taille.value == 90 and mirdo.lire16(enregistrement.raw, 49) == 1:
            avec_session += 1
    print(f"usDump {enregistrements} records")
    if enregistrements < 10 or avec_session != 1:
        fautes.append(f"dump: {enregistrements} records, {avec_session} channels with a session")

    borne, excl_borne = session(b"PYTHON-2", b"BORNE1")
    echanger(borne, b"A", 0x9001)
    numero, lad = ctypes.c_uint16(), ctypes.c_uint8()
    attendre("OuvrirSession INCONNU",
             mirdo.OuvrirSession(b"PYTHON", b"INCONNU", ctypes.byref(numero), ctypes.byref(lad)),
             mirdo.CR_LECTEUR_INCONNU)
    for numero, exclusivite in ((echo, excl_echo), (borne, excl_borne)):
        finale = ctypes.c_uint16()
        attendre("FinExclusivite", mirdo.FinExclusivite(exclusivite), 0)
        attendre("FermerSession", mirdo.FermerSession(numero, ctypes.byref(finale)), 0)
    if fautes:
        print("\n".join(fautes))
        return 1
    print("scenario complete")
    return 0


sys.exit(main())
