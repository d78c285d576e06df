// The scenario of the declaration blocks (docs/langages.md), with the Go
// block taken out of the page as the package mirdo, on the example
// configuration: prints each step, and "scenario complete" when every call
// answered as expected (exit status 0).
package main

import (
	"bytes"
	"fmt"
	"os"

	"essai/mirdo"
)

var fautes []string

func attendre(etape string, statut, attendu uint16) {
	fmt.Printf("%s 0x%04x\n", etape, statut)
	if statut != attendu {
		fautes = append(fautes, fmt.Sprintf("%s: 0x%04x, expected 0x%04x", etape, statut, attendu))
	}
}

func session(application, lecteur string) (uint16, uint16) {
	var numero, exclusivite uint16
	var lad uint8
	attendre("OuvrirSession "+lecteur,
		mirdo.OuvrirSession(mirdo.Texte(application), mirdo.Texte(lecteur), &numero, &lad), 0)
	var nomApplication [mirdo.TailleNomApplication]byte
	var nomLecteur [mirdo.TailleNomLecteur]byte
	liste := mirdo.Texte(fmt.Sprintf("%d:3", numero))
	attendre("DebutExclusivite", mirdo.DebutExclusivite(liste, &nomApplication, &nomLecteur, &exclusivite), 0)
	return numero, exclusivite
}

func echanger(numero uint16, texte string, attendu uint16) []byte {
	message := []byte(texte)
	reponse := make([]byte, 64)
	lgMessage, lgReponse := uint32(len(message)), uint32(len(reponse))
	statut := mirdo.Echange(uint32(numero), 0, message, &lgMessage, reponse, &lgReponse)
	attendre("Echange "+texte, statut, attendu)
	if statut != 0 {
		return nil
	}
	return reponse[:lgReponse]
}

func main() {
	var version [4]byte
	nombre := uint16(255)
	table := make([]byte, 255*8)
	attendre("LireVersion", mirdo.LireVersion(&version, &nombre, table), 0)
	if string(version[:]) != "0305" || nombre < 1 {
		fautes = append(fautes, fmt.Sprintf("version %q, %d drivers", version[:], nombre))
	}

	echo, exclEcho := session("GO", "ECHO")
	if !bytes.Equal(echanger(echo, "BONJOUR", 0), []byte("BONJOUR")) {
		fautes = append(fautes, "no echo")
	}
	contexte := []byte("ABC")
	taille := uint16(3)
	attendre("EcritContexte", mirdo.EcritContexte(1, uint32(echo), contexte, &taille), 0)
	relu := make([]byte, 16)
	taille = 16
	attendre("LitContexte", mirdo.LitContexte(1, uint32(echo), relu, &taille), 0)
	if string(relu[:taille]) != "ABC" {
		fautes = append(fautes, fmt.Sprintf("context read back: %q", relu[:taille]))
	}

	// The channel tree to its end; the echo channel holds one session.
	rang, enregistrements, avecSession := uint16(1), 0, 0
	for rang != 0 {
		var enr [mirdo.TailleEnregistrementMax]byte
		taille = mirdo.TailleEnregistrementMax
		statut := mirdo.UsDump(2, uint32(echo), &rang, &taille, &enr)
		if statut != 0 {
			attendre("usDump", statut, 0)
			break
		}
		enregistrements++
		if taille == 90 && mirdo.Lire16(enr[:], 49) == 1 {
			avecSession++
		}
	}
	fmt.Printf("usDump %d records\n", enregistrements)
	if enregistrements < 10 || avecSession != 1 {
		fautes = append(fautes, fmt.Sprintf("dump: %d records, %d channels with a session",
			enregistrements, avecSession))
	}

	borne, exclBorne := session("GO-2", "BORNE1")
	echanger(borne, "A", 0x9001)
	var inconnu uint16
	var lad uint8
	attendre("OuvrirSession INCONNU",
		mirdo.OuvrirSession(mirdo.Texte("GO"), mirdo.Texte("INCONNU"), &inconnu, &lad),
		mirdo.CR_LECTEUR_INCONNU)
	for _, s := range [][2]uint16{{echo, exclEcho}, {borne, exclBorne}} {
		var finale uint16
		attendre("FinExclusivite", mirdo.FinExclusivite(uint32(s[1])), 0)
		attendre("FermerSession", mirdo.FermerSession(uint32(s[0]), &finale), 0)
	}
	if len(fautes) != 0 {
		for _, f := range fautes {
			fmt.Println(f)
		}
		os.Exit(1)
	}
	fmt.Println("scenario complete")
}
