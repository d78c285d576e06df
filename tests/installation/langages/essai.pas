{ The scenario of the declaration blocks (docs/langages.md), with the Pascal
  block taken out of the page as mirdo.pas, on the example configuration:
  prints each step, and "scenario complete" when every call answered as
  expected (exit status 0). Only the Mirdo unit and the system unit. }
{$IFDEF FPC}{$MODE DELPHI}{$ENDIF}
program essai;

uses Mirdo;

var
  fautes: Integer = 0;

function Hex(valeur: Word): AnsiString;
const chiffres: array[0..15] of AnsiChar = '0123456789abcdef';
var i: Integer;
begin
  Result := '0x0000';
  for i := 0 to 3 do
    Result[6 - i] := chiffres[(valeur shr (4 * i)) and $F];
end;

procedure Attendre(const etape: AnsiString; statut, attendu: Word);
begin
  WriteLn(etape, ' ', Hex(statut));
  if statut <> attendu then
  begin
    WriteLn(etape, ': ', statut, ', expected ', attendu);
    Inc(fautes);
  end;
end;

procedure Session(const application, lecteur: AnsiString; var numero, exclusivite: Word);
var
  lad: Byte;
  liste: AnsiString;
  nomApplication: TNomApplication;
  nomLecteur: TNomLecteur;
  chiffres: AnsiString;
begin
  Attendre('OuvrirSession ' + lecteur,
           OuvrirSession(PAnsiChar(application), PAnsiChar(lecteur), numero, lad), CR_OK);
  Str(numero, chiffres);
  liste := chiffres + ':3';
  Attendre('DebutExclusivite', DebutExclusivite(PAnsiChar(liste), nomApplication, nomLecteur,
           exclusivite), CR_OK);
end;

function Echanger(numero: Word; const texte: AnsiString; attendu: Word): AnsiString;
var
  message: array[0..63] of AnsiChar;
  reponse: array[0..63] of AnsiChar;
  lgMessage, lgReponse: LongWord;
  statut: Word;
begin
  Move(texte[1], message[0], Length(texte));
  lgMessage := Length(texte);
  lgReponse := SizeOf(reponse);
  statut := Echange(numero, 0, @message, lgMessage, @reponse, lgReponse);
  Attendre('Echange ' + texte, statut, attendu);
  SetString(Result, PAnsiChar(@reponse[0]), lgReponse * Ord(statut = CR_OK));
end;

var
  version: array[0..3] of AnsiChar;
  table: array[0..255 * 8 - 1] of Byte;
  nombre, echo, exclEcho, borne, exclBorne, finale, taille, rang, inconnu: Word;
  contexte, relu: array[0..15] of AnsiChar;
  enr: TEnregistrement;
  statut: Word;
  enregistrements, avecSession: Integer;
  lad: Byte;
begin
  nombre := 255;
  Attendre('LireVersion', LireVersion(version, nombre, @table), CR_OK);
  if (version <> '0305') or (nombre < 1) then
    Inc(fautes);

  Session('PASCAL', 'ECHO', echo, exclEcho);
  if Echanger(echo, 'BONJOUR', CR_OK) <> 'BONJOUR' then
    Inc(fautes);
  contexte := 'ABC';
  taille := 3;
  Attendre('EcritContexte', EcritContexte(1, echo, @contexte, taille), CR_OK);
  taille := SizeOf(relu);
  Attendre('LitContexte', LitContexte(1, echo, @relu, taille), CR_OK);
  if (taille <> 3) or (relu[0] <> 'A') or (relu[2] <> 'C') then
    Inc(fautes);

  { The channel tree to its end; the echo channel holds one session. }
  rang := 1;
  enregistrements := 0;
  avecSession := 0;
  while rang <> 0 do
  begin
    taille := SizeOf(enr);
    statut := usDump(2, echo, rang, taille, @enr);
    if statut <> CR_OK then
    begin
      Attendre('usDump', statut, CR_OK);
      Break;
    end;
    Inc(enregistrements);
    if (taille = 90) and (LireMot(enr, 49) = 1) then
      Inc(avecSession);
  end;
  WriteLn('usDump ', enregistrements, ' records');
  if (enregistrements < 10) or (avecSession <> 1) then
    Inc(fautes);

  Session('PASCAL-2', 'BORNE1', borne, exclBorne);
  Echanger(borne, 'A', $9001);
  Attendre('OuvrirSession INCONNU', OuvrirSession('PASCAL', 'INCONNU', inconnu, lad),
           CR_LECTEUR_INCONNU);
  Attendre('FinExclusivite', FinExclusivite(exclEcho), CR_OK);
  Attendre('FermerSession', FermerSession(echo, finale), CR_OK);
  Attendre('FinExclusivite', FinExclusivite(exclBorne), CR_OK);
  Attendre('FermerSession', FermerSession(borne, finale), CR_OK);
  if fautes <> 0 then
    Halt(1);
  WriteLn('scenario complete');
end.
