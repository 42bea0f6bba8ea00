// The page's own texts in English, keyed by the Italian they are written in
// (index.html and the scripts); web/language.js puts them in place. The game's
// own text is not here: the game writes it in its language. A text missing here
// stays in Italian, which the page's test in English looks for.
export default {
  // index.html
  'Come si gioca': 'How to play',
  'Scrivi che cosa fare con un verbo e un nome, dando del tu al gioco: PRENDI LIBRO, GUARDA OROLOGIO, CHIEDI FIRMA. Poi premi Invio.':
    'Type what to do as a verb and a noun: TAKE BOOK, LOOK AT WATCH, ASK FOR SIGNATURE. Then press Enter.',
  'Per spostarti scrivi la direzione: N, S, E, O (o NORD, SUD, EST, OVEST), A o SALI per salire, B o SCENDI per scendere.':
    'To move, type the direction: N, S, E, W (or NORTH, SOUTH, EAST, WEST), U or UP to go up, D or DOWN to go down.',
  'INVENTARIO, o solo ?, ti dice che cosa hai con te; AIUTO ti ricorda i comandi principali.':
    'INVENTORY, or just I, tells you what you are carrying; HELP reminds you of the main commands.',
  'MAPPA elenca i luoghi in cui sei stato e le uscite che hai preso, senza costarti minuti; il riquadro «Mappa» li disegna piano per piano, e «Cancella la mappa» la svuota.':
    'MAP lists the places you have been and the exits you took, and costs no minutes; the “Map” panel draws them floor by floor, and “Clear the map” empties it.',
  "SALVA conserva la partita in questo browser, RIPRENDI la riporta al punto in cui l'hai salvata; BASTA chiude la partita.":
    'SAVE keeps the game in this browser, RESTORE takes it back to where you saved it; QUIT ends the game.',
  "ANNULLA, o il pulsante «Annulla la mossa», annulla l'ultima mossa, anche più volte di fila fino all'inizio del pomeriggio. Funziona anche dopo un finale: rispondi ANNULLA a «Vuoi giocare ancora ?», o premi «Annulla l'ultima mossa».":
    'UNDO, or the “Undo move” button, takes back the last move, again and again if you like, all the way to the start of the afternoon. It works after an ending too: answer UNDO to “Do you want to play again ?”, or press “Undo last move”.',
  'Ogni comando ti costa un minuto del pomeriggio, e il tramonto non aspetta.':
    'Every command costs you a minute of the afternoon, and the sunset waits for no one.',
  'Se non sai più che cosa provare, scrivi SUGGERIMENTO, o apri «Un suggerimento»: ogni volta ti dice qualcosa di più, e solo la terza volta la soluzione. Non costa nessun minuto.':
    'If you run out of ideas, type HINT, or open “A hint”: each time it tells you a little more, and only the third time the solution. It costs no minutes.',
  'Quando il gioco te lo chiede, premi la barra spaziatrice o il pulsante «Continua».':
    'When the game asks you to, press the space bar or the “Continue” button.',
  Lingua: 'Language',
  'Il gioco': 'The game',
  'Il tuo comando': 'Your command',
  'Annulla la mossa': 'Undo move',
  "Annulla l'ultima mossa": 'Undo last move',
  Continua: 'Continue',
  "Hai una partita interrotta: vuoi continuarla da dove l'avevi lasciata?":
    'You have an unfinished game: do you want to carry on where you left off?',
  'Continua la partita': 'Continue the game',
  'Nuova partita': 'New game',
  'Continua qui': 'Continue here',
  Mappa: 'Map',
  'Cancella la mappa': 'Clear the map',
  'Scarica il salvataggio': 'Download the saved game',
  'Carica un salvataggio': 'Upload a saved game',
  'Scarica la trascrizione': 'Download the transcript',
  'Un suggerimento': 'A hint',
  'Se non sai più che cosa provare: ogni volta il suggerimento ti dice qualcosa di più, e solo la terza volta la soluzione. Non costa nessun minuto.':
    'If you run out of ideas: each hint tells you a little more than the one before, and only the third gives the solution. It costs no minutes.',
  'Dammi un suggerimento': 'Give me a hint',
  'Con SALVA la partita resta in questo browser; con RIPRENDI la ritrovi, anche dopo aver ricaricato la pagina. Se chiudi la pagina, la prossima volta potrai continuare dal punto in cui eri.':
    'With SAVE the game stays in this browser; with RESTORE you get it back, even after reloading the page. If you close the page, next time you can carry on from where you were.',

  // The status line and the page's notices (web/*.js)
  'Il suggerimento arriva appena il gioco aspetta un comando.':
    'The hint comes as soon as the game is waiting for a command.',
  'Testo in colonne, scorre di lato': 'Text in columns, scrolls sideways',
  'Schermata precedente': 'Previous screen',
  'Partita salvata in questo browser.': 'Game saved in this browser.',
  'Partita ripresa.': 'Game restored.',
  'La memoria del browser è piena: se chiudi la pagina, il testo fin qui andrà perso.':
    "The browser's storage is full: if you close the page, the text so far will be lost.",
  'La memoria del browser è piena: se chiudi la pagina, la partita non si potrà continuare.':
    "The browser's storage is full: if you close the page, the game cannot be continued.",
  'Non riesco a continuare la partita interrotta: %s. Ne comincia una nuova.':
    'I cannot continue the unfinished game: %s. A new one begins.',
  'La partita è finita.': 'The game is over.',
  'Il gioco si è interrotto per un errore interno.': 'The game stopped because of an internal error.',
  'Non sono riuscito a caricare il gioco.': 'I could not load the game.',
  'Non riesco a scaricare questa lingua senza la rete: riprova più tardi.':
    "I can't download that language without the network: try again later.",
  'La memoria del browser non è disponibile.': "The browser's storage is not available.",
  "Non c'è ancora nessun salvataggio: scrivi SALVA nel gioco.":
    'There is no saved game yet: type SAVE in the game.',
  'Salvataggio scaricato come %s.': 'Saved game downloaded as %s.',
  ' è troppo grande per essere un salvataggio.': ' is too big to be a saved game.',
  'non sono riuscito a leggerlo': 'I could not read it',
  'Non sono riuscito a controllare il file: riprova tra un attimo.':
    'I could not check the file: try again in a moment.',
  " Il salvataggio di prima è rimasto com'era.": ' The earlier saved game is as it was.',
  ' non è stato caricato: %s.%s': ' was not uploaded: %s.%s',
  'Salvataggio ': 'Saved game ',
  ' caricato: scrivi RIPRENDI per continuare quella partita.':
    ' uploaded: type RESTORE to continue that game.',
  'Non riesco a conservare il salvataggio nella memoria del browser.':
    "I cannot keep the saved game in the browser's storage.",
  'Trascrizione scaricata.': 'Transcript downloaded.',
  '%s (sei qui)': '%s (you are here)',
  'Mappa cancellata.': 'Map cleared.',
  'La mappa è vuota: si disegna mentre esplori.': 'The map is empty: it draws itself as you explore.',
  "La partita è aperta in un'altra scheda: se la continui qui, nell'altra si ferma.":
    'The game is open in another tab: if you continue it here, it stops in the other one.',
  "La partita è passata a un'altra scheda, e qui si è fermata.":
    'The game has moved to another tab, and has stopped here.',
  "C'è una nuova versione: ricarica la pagina quando vuoi.":
    'There is a new version: reload the page whenever you like.',

  // The game's own words, which the page's buttons type, and the game's prompt and
  // turn start, which the page reads: as the English edition has them.
  ANNULLA: 'UNDO',
  SUGGERIMENTO: 'HINT',
  'Cosa devo fare ? ': 'What shall I do? ',
  'Sei ': 'You are ',
};
