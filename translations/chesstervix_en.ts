<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ru">
<context>
    <name>AppInfo</name>
    <message>
        <source>%1 - игры для мобильных телефонов</source>
        <extracomment>The advert strip below the board; %1 is the name of the mobile games site.</extracomment>
        <translation>%1 - games for mobile phones</translation>
    </message>
</context>
<context>
    <name>DescriptorLimit</name>
    <message>
        <source>Игре не хватает дескрипторов файлов: свободно %1, а нужно не меньше %2. Увеличьте предел числа открытых файлов (ulimit -n) и запустите игру снова.</source>
        <translation>The game has too few file descriptors: %1 free, and it needs at least %2. Raise the limit on open files (ulimit -n) and start the game again.</translation>
    </message>
    <message>
        <source>Шахматы</source>
        <translation>Chess</translation>
    </message>
</context>
<context>
    <name>EngineSandbox</name>
    <message>
        <source>Шахматная программа работает без песочницы: %1</source>
        <extracomment>The engine runs outside its sandbox; %1 says why.</extracomment>
        <translation>The chess engine runs without a sandbox: %1</translation>
    </message>
    <message>
        <source>bubblewrap (bwrap) не найден.</source>
        <translation>bubblewrap (bwrap) was not found.</translation>
    </message>
    <message>
        <source>система её не допускает (%1).</source>
        <translation>the system does not allow one (%1).</translation>
    </message>
</context>
<context>
    <name>MoveSpeech</name>
    <message>
        <source>пешка</source>
        <translation>pawn</translation>
    </message>
    <message>
        <source>ладья</source>
        <translation>rook</translation>
    </message>
    <message>
        <source>конь</source>
        <translation>knight</translation>
    </message>
    <message>
        <source>слон</source>
        <translation>bishop</translation>
    </message>
    <message>
        <source>ферзь</source>
        <translation>queen</translation>
    </message>
    <message>
        <source>король</source>
        <translation>king</translation>
    </message>
    <message>
        <source>пешку</source>
        <translation>pawn</translation>
    </message>
    <message>
        <source>ладью</source>
        <translation>rook</translation>
    </message>
    <message>
        <source>коня</source>
        <translation>knight</translation>
    </message>
    <message>
        <source>слона</source>
        <translation>bishop</translation>
    </message>
    <message>
        <source>ферзя</source>
        <translation>queen</translation>
    </message>
    <message>
        <source>короля</source>
        <translation>king</translation>
    </message>
    <message>
        <source>пешки</source>
        <translation>pawns</translation>
    </message>
    <message>
        <source>ладьи</source>
        <translation>rooks</translation>
    </message>
    <message>
        <source>кони</source>
        <translation>knights</translation>
    </message>
    <message>
        <source>слоны</source>
        <translation>bishops</translation>
    </message>
    <message>
        <source>ферзи</source>
        <translation>queens</translation>
    </message>
    <message>
        <source>короли</source>
        <translation>kings</translation>
    </message>
    <message>
        <source>у пешки %1 нет ходов</source>
        <translation>pawn %1 has no moves</translation>
    </message>
    <message>
        <source>у ладьи %1 нет ходов</source>
        <translation>rook %1 has no moves</translation>
    </message>
    <message>
        <source>у коня %1 нет ходов</source>
        <translation>knight %1 has no moves</translation>
    </message>
    <message>
        <source>у слона %1 нет ходов</source>
        <translation>bishop %1 has no moves</translation>
    </message>
    <message>
        <source>у ферзя %1 нет ходов</source>
        <translation>queen %1 has no moves</translation>
    </message>
    <message>
        <source>у короля %1 нет ходов</source>
        <translation>king %1 has no moves</translation>
    </message>
    <message>
        <source>ни одна пешка не ходит на %1</source>
        <translation>no pawn can go to %1</translation>
    </message>
    <message>
        <source>ни одна ладья не ходит на %1</source>
        <translation>no rook can go to %1</translation>
    </message>
    <message>
        <source>ни один конь не ходит на %1</source>
        <translation>no knight can go to %1</translation>
    </message>
    <message>
        <source>ни один слон не ходит на %1</source>
        <translation>no bishop can go to %1</translation>
    </message>
    <message>
        <source>ни один ферзь не ходит на %1</source>
        <translation>no queen can go to %1</translation>
    </message>
    <message>
        <source>ни один король не ходит на %1</source>
        <translation>no king can go to %1</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <extracomment>Parts of one spoken notice, as &quot;Белые: пешка E2–E4, шах&quot;.</extracomment>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>шах</source>
        <translation>check</translation>
    </message>
    <message>
        <source>мат</source>
        <translation>checkmate</translation>
    </message>
    <message>
        <source>пат</source>
        <translation>stalemate</translation>
    </message>
    <message>
        <source>%1 и %2</source>
        <extracomment>The last two of several squares, as &quot;B1 и F3&quot;.</extracomment>
        <translation>%1 and %2</translation>
    </message>
    <message>
        <source>рокировка в короткую сторону</source>
        <translation>castles kingside</translation>
    </message>
    <message>
        <source>рокировка в длинную сторону</source>
        <translation>castles queenside</translation>
    </message>
    <message>
        <source>%1 %2 берёт %3 %4 на проходе</source>
        <extracomment>A pawn takes en passant: the pawn, its square, the pawn taken, the square it goes to.</extracomment>
        <translation>%1 %2 takes %3 %4 en passant</translation>
    </message>
    <message>
        <source>%1 %2 берёт %3 %4</source>
        <extracomment>A capture: the piece, its square, the piece taken, its square.</extracomment>
        <translation>%1 %2 takes %3 %4</translation>
    </message>
    <message>
        <source>%1 %2–%3</source>
        <extracomment>A quiet move: the piece, its square, an en dash, the square it goes to.</extracomment>
        <translation>%1 %2–%3</translation>
    </message>
    <message>
        <source>превращается в ферзя</source>
        <translation>promotes to queen</translation>
    </message>
    <message>
        <source>нет фигур</source>
        <translation>no pieces</translation>
    </message>
    <message>
        <source>Чёрные</source>
        <translation>Black</translation>
    </message>
    <message>
        <source>Белые</source>
        <translation>White</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <extracomment>A move&apos;s notice: the side that moved, then the move.</extracomment>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Белые: %1. Чёрные: %2</source>
        <extracomment>The key that lists the pieces: White&apos;s, then Black&apos;s.</extracomment>
        <translation>White: %1. Black: %2</translation>
    </message>
    <message>
        <source>%1 %2: %3</source>
        <extracomment>The moves of a piece: the piece, its square, the squares it can go to.</extracomment>
        <translation>%1 %2: %3</translation>
    </message>
    <message>
        <source>пустое поле</source>
        <translation>empty square</translation>
    </message>
    <message>
        <source>это фигура чёрных</source>
        <translation>that is a black piece</translation>
    </message>
    <message>
        <source>король под шахом</source>
        <translation>king in check</translation>
    </message>
    <message>
        <source>%1 %2 туда не ходит</source>
        <extracomment>A piece cannot go to the square it was dropped on: the piece, its square.</extracomment>
        <translation>%1 %2 cannot go there</translation>
    </message>
    <message>
        <source>пустое поле %1</source>
        <translation>empty square %1</translation>
    </message>
    <message>
        <source>на %1 фигура чёрных</source>
        <translation>a black piece stands on %1</translation>
    </message>
    <message>
        <source>%1 %2 не ходит на %3</source>
        <extracomment>A typed move that its piece cannot make: the piece, its square, the target.</extracomment>
        <translation>%1 %2 cannot go to %3</translation>
    </message>
    <message>
        <source>туда могут пойти %1 %2</source>
        <extracomment>Several pieces of one kind can make a typed move: the kind, their squares.</extracomment>
        <translation>%1 %2 can go there</translation>
    </message>
    <message>
        <source>неверный ход</source>
        <translation>invalid move</translation>
    </message>
    <message>
        <source>мат, белые выиграли</source>
        <translation>checkmate, White wins</translation>
    </message>
    <message>
        <source>мат, чёрные выиграли</source>
        <translation>checkmate, Black wins</translation>
    </message>
    <message>
        <source>пат, ничья</source>
        <translation>stalemate, draw</translation>
    </message>
</context>
<context>
    <name>SquareNames</name>
    <message>
        <source>белая пешка</source>
        <translation>white pawn</translation>
    </message>
    <message>
        <source>белая ладья</source>
        <translation>white rook</translation>
    </message>
    <message>
        <source>белый конь</source>
        <translation>white knight</translation>
    </message>
    <message>
        <source>белый слон</source>
        <translation>white bishop</translation>
    </message>
    <message>
        <source>белый ферзь</source>
        <translation>white queen</translation>
    </message>
    <message>
        <source>белый король</source>
        <translation>white king</translation>
    </message>
    <message>
        <source>чёрная пешка</source>
        <translation>black pawn</translation>
    </message>
    <message>
        <source>чёрная ладья</source>
        <translation>black rook</translation>
    </message>
    <message>
        <source>чёрный конь</source>
        <translation>black knight</translation>
    </message>
    <message>
        <source>чёрный слон</source>
        <translation>black bishop</translation>
    </message>
    <message>
        <source>чёрный ферзь</source>
        <translation>black queen</translation>
    </message>
    <message>
        <source>чёрный король</source>
        <translation>black king</translation>
    </message>
    <message>
        <source>пусто</source>
        <translation>empty</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <extracomment>A square of the board and what stands on it, as &quot;E4, белая пешка&quot;.</extracomment>
        <translation>%1, %2</translation>
    </message>
</context>
<context>
    <name>TAboutForm</name>
    <message>
        <source>О программе</source>
        <translation>About Chess Tervix</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Шахматы Chess Tervix</source>
        <translation>Chess Tervix</translation>
    </message>
    <message>
        <source>Сайт в интернете:</source>
        <translation>Website:</translation>
    </message>
    <message>
        <source>ссылка на сайт, Enter или пробел открывают её</source>
        <extracomment>What the About box&apos;s link does, for screen readers.</extracomment>
        <translation>link to the site, Enter or Space opens it</translation>
    </message>
</context>
<context>
    <name>TBoardAccessible</name>
    <message>
        <source>Доска</source>
        <translation>Board</translation>
    </message>
</context>
<context>
    <name>TBoardControl</name>
    <message>
        <source>фигура возвращена: %1</source>
        <extracomment>Said when a picked piece is put back: the square and the piece, &quot;E2, белая пешка&quot;.</extracomment>
        <translation>put back: %1</translation>
    </message>
    <message>
        <source>ход компьютера</source>
        <translation>computer&apos;s move</translation>
    </message>
    <message>
        <source>взята фигура: %1</source>
        <extracomment>Said when a piece is picked up: the square and the piece, &quot;E2, белая пешка&quot;.</extracomment>
        <translation>picked up: %1</translation>
    </message>
    <message>
        <source>набранный ход стёрт</source>
        <translation>typed move cleared</translation>
    </message>
</context>
<context>
    <name>TBridgeNotes</name>
    <message>
        <source>у шахматной программы нет параметра «%1», он пропущен</source>
        <translation>the engine has no option &quot;%1&quot;, left out</translation>
    </message>
    <message>
        <source>параметр «%1» принимает true или false, а не «%2», он пропущен</source>
        <translation>the option &quot;%1&quot; takes true or false, not &quot;%2&quot;, left out</translation>
    </message>
    <message>
        <source>параметр «%1» принимает целое число от %2 до %3, а не «%4», он пропущен</source>
        <translation>the option &quot;%1&quot; takes a whole number from %2 to %3, not &quot;%4&quot;, left out</translation>
    </message>
    <message>
        <source>параметр «%1» принимает целое число от %2, а не «%3», он пропущен</source>
        <translation>the option &quot;%1&quot; takes a whole number from %2, not &quot;%3&quot;, left out</translation>
    </message>
    <message>
        <source>параметр «%1» принимает целое число до %2, а не «%3», он пропущен</source>
        <translation>the option &quot;%1&quot; takes a whole number up to %2, not &quot;%3&quot;, left out</translation>
    </message>
    <message>
        <source>параметр «%1» принимает целое число, а не «%2», он пропущен</source>
        <translation>the option &quot;%1&quot; takes a whole number, not &quot;%2&quot;, left out</translation>
    </message>
    <message>
        <source>параметр «%1» принимает одно из значений %2, а не «%3», он пропущен</source>
        <translation>the option &quot;%1&quot; takes one of %2, not &quot;%3&quot;, left out</translation>
    </message>
    <message>
        <source>параметр «%1» — кнопка и не принимает значения, «%2» пропущено</source>
        <translation>the option &quot;%1&quot; is a button and takes no value, not &quot;%2&quot;, left out</translation>
    </message>
    <message>
        <source>шахматная программа (%1) дала сбой: %2</source>
        <translation>the %1 chess engine failed: %2</translation>
    </message>
    <message>
        <source>программа завершила работу, её последние слова: «%1»</source>
        <translation>the engine ended, its last words: &quot;%1&quot;</translation>
    </message>
    <message>
        <source>программа завершила работу</source>
        <translation>the engine ended</translation>
    </message>
    <message>
        <source>нет ответа «%1» за %2 мс</source>
        <translation>no answer &quot;%1&quot; within %2 ms</translation>
    </message>
    <message>
        <source>программа не читает свой ввод (%1)</source>
        <translation>the engine does not read its input (%1)</translation>
    </message>
    <message>
        <source>программа не читает свой ввод</source>
        <translation>the engine does not read its input</translation>
    </message>
    <message>
        <source>она ответила ходом %1, которого ей не предлагали</source>
        <translation>it answered %1, a move it was not offered</translation>
    </message>
    <message>
        <source>она ответила ходом %1, который правила не разрешают</source>
        <translation>it answered %1, which the rules do not allow</translation>
    </message>
    <message>
        <source>она ответила ходом %1, здесь он сыгран как превращение в ферзя, и %2</source>
        <translation>it answered %1, played here as a queen promotion, and %2</translation>
    </message>
    <message>
        <source>ей нельзя передать позицию</source>
        <translation>it cannot be given a position</translation>
    </message>
    <message>
        <source>программа не нашла хода</source>
        <translation>the engine found no move</translation>
    </message>
    <message>
        <source>она не приняла ход %1 («%2»)</source>
        <translation>it refused the move %1 (%2)</translation>
    </message>
    <message>
        <source>она сдалась, а в этой игре сдаваться нельзя (партию начинает заново «new»)</source>
        <translation>it resigned, and the game has no resignation (&quot;new&quot; starts another)</translation>
    </message>
    <message>
        <source>она объявила конец партии (%1), а партия продолжается</source>
        <translation>it ended the game (%1), which goes on here</translation>
    </message>
    <message>
        <source>нет хода белых, на который нужен ответ</source>
        <translation>no move of White to answer</translation>
    </message>
    <message>
        <source>не удаётся передать программе команду: %1</source>
        <translation>cannot write to the engine: %1</translation>
    </message>
    <message>
        <source>не удаётся прочесть ответ программы: %1</source>
        <translation>cannot read from the engine: %1</translation>
    </message>
    <message>
        <source>программа не запущена</source>
        <translation>the engine is not running</translation>
    </message>
    <message>
        <source>не удалось запустить шахматную программу %1: %2</source>
        <translation>cannot start the chess engine %1: %2</translation>
    </message>
    <message>
        <source>не удалось запустить шахматную программу %2 (%1): %3</source>
        <translation>cannot start the %1 chess engine %2: %3</translation>
    </message>
    <message>
        <source>она не понимает протокол UCI (%1)</source>
        <translation>it does not speak UCI (%1)</translation>
    </message>
    <message>
        <source>она не понимает протокол xboard 2 (%1)</source>
        <translation>it does not speak xboard protocol 2 (%1)</translation>
    </message>
    <message>
        <source>она не понимает ни протокол UCI, ни xboard 2 (%1)</source>
        <translation>it speaks neither UCI nor xboard protocol 2 (%1)</translation>
    </message>
    <message>
        <source>нет ответа на «uci» или «protover 2» за %1 мс; медленной программе даётся больше времени, если указать её протокол</source>
        <translation>no answer to &quot;uci&quot; or &quot;protover 2&quot; within %1 ms; naming its protocol gives a slow engine longer</translation>
    </message>
    <message>
        <source>за %1 мс программа не назвала своих возможностей</source>
        <translation>no features within %1 ms</translation>
    </message>
    <message>
        <source>это сам мост, а не шахматная программа; укажите программу, например stockfish</source>
        <translation>it is this bridge itself, not a chess engine; name one such as stockfish</translation>
    </message>
    <message>
        <source>шахматная программа не найдена: установите пакет stockfish (или fairymax, gnuchess…) или укажите программу в CHESSTERVIX_ENGINE или в %1</source>
        <translation>no chess engine found: install the stockfish package (or fairymax, gnuchess...), or name the engine in CHESSTERVIX_ENGINE or in %1</translation>
    </message>
    <message>
        <source>этот мост запущен как шахматная программа другого моста (процесс %1): программа, указанная в CHESSTERVIX_ENGINE, CHESS_UCI_ENGINE или engine.conf, ведёт обратно к мосту; укажите вместо неё шахматную программу, например stockfish</source>
        <translation>this bridge was started as the chess engine of another bridge (process %1): the engine named in CHESSTERVIX_ENGINE, CHESS_UCI_ENGINE or engine.conf leads back to the bridge; name a chess engine such as stockfish instead</translation>
    </message>
    <message>
        <source>не удаётся настроить обработку сигналов</source>
        <translation>cannot set up signal handling</translation>
    </message>
    <message>
        <source>не удаётся прочесть %1 (%2)</source>
        <translation>cannot read %1 (%2)</translation>
    </message>
    <message>
        <source>файл слишком длинный</source>
        <translation>too long</translation>
    </message>
    <message>
        <source>это не обычный файл</source>
        <translation>not a plain file</translation>
    </message>
    <message>
        <source>это ссылка на несуществующий файл</source>
        <translation>a link to a missing file</translation>
    </message>
    <message>
        <source>это петля ссылок</source>
        <translation>a loop of links</translation>
    </message>
    <message>
        <source>%1: строка %2: %3</source>
        <translation>%1: line %2: %3</translation>
    </message>
    <message>
        <source>протокол — uci или xboard</source>
        <translation>the protocol is uci or xboard</translation>
    </message>
    <message>
        <source>в строке управляющий символ</source>
        <translation>a control character in the line</translation>
    </message>
    <message>
        <source>неизвестный ключ «%1» (command, protocol или option.&lt;имя&gt;)</source>
        <translation>unknown key &quot;%1&quot; (command, protocol or option.&lt;Name&gt;)</translation>
    </message>
    <message>
        <source>CHESSTERVIX_ENGINE_PROTOCOL — uci или xboard, а не «%1»</source>
        <translation>CHESSTERVIX_ENGINE_PROTOCOL is uci or xboard, not &quot;%1&quot;</translation>
    </message>
    <message>
        <source>command: %1</source>
        <translation>command: %1</translation>
    </message>
    <message>
        <source>CHESSTERVIX_ENGINE: %1</source>
        <translation>CHESSTERVIX_ENGINE: %1</translation>
    </message>
    <message>
        <source>в командной строке не закрыта кавычка %1</source>
        <translation>the command line has an unclosed %1</translation>
    </message>
    <message>
        <source>командная строка кончается обратной косой чертой</source>
        <translation>the command line ends in a backslash</translation>
    </message>
    <message>
        <source>командная строка пуста</source>
        <translation>the command line is empty</translation>
    </message>
    <message>
        <source>ей нельзя передать текущую позицию</source>
        <translation>it cannot be given the position</translation>
    </message>
</context>
<context>
    <name>TCraftyThinker</name>
    <message>
        <source>Не удалось разобрать ответ шахматной программы: «%1».</source>
        <translation>The chess engine&apos;s answer could not be read: “%1”.</translation>
    </message>
    <message>
        <source>Шахматная программа завершила работу и больше не принимает ходы.</source>
        <translation>The chess engine has ended and takes no more moves.</translation>
    </message>
    <message>
        <source>Шахматная программа не принимает команды: за %1 с она не прочла ни одной.</source>
        <translation>The chess engine takes no commands: it has read none in %1 s.</translation>
    </message>
    <message>
        <source>Шахматная программа прислала слишком много текста, не ответив на ход.</source>
        <translation>The chess engine sent too much text without answering the move.</translation>
    </message>
    <message>
        <source>Шахматная программа не ответила на ход за %1 с.</source>
        <translation>The chess engine did not answer the move within %1 s.</translation>
    </message>
    <message>
        <source>Шахматная программа не приняла ход %1: «%2».</source>
        <translation>The chess engine refused the move %1: “%2”.</translation>
    </message>
    <message>
        <source>Не удалось запустить шахматную программу %1 (%2).</source>
        <translation>The chess engine %1 could not be started (%2).</translation>
    </message>
    <message>
        <source>Не удалось передать команду шахматной программе (%1).</source>
        <translation>A command could not be passed to the chess engine (%1).</translation>
    </message>
    <message>
        <source>Ход за пределами доски нельзя передать шахматной программе.</source>
        <translation>A move off the board cannot be passed to the chess engine.</translation>
    </message>
    <message>
        <source>Сообщение программы: «%1».</source>
        <translation>The engine says: “%1”.</translation>
    </message>
    <message>
        <source>ошибка %1: %2</source>
        <translation>error %1: %2</translation>
    </message>
    <message>
        <source>Файлы %1 слишком велики, чтобы сохранить их копию: шахматная программа может их изменить.</source>
        <translation>The files %1 are too large to keep a copy of: the chess engine may change them.</translation>
    </message>
    <message>
        <source>Шахматная программа закрыла свой ввод и больше не принимает ходы.</source>
        <translation>The chess engine has closed its input and takes no more moves.</translation>
    </message>
    <message>
        <source>Не удалось запустить шахматную программу %1: нет интерпретатора %2, названного в её первой строке.</source>
        <translation>The chess engine %1 could not be started: the interpreter %2 named in its first line does not exist.</translation>
    </message>
    <message>
        <source>Не удалось запустить шахматную программу %1: её первая строка кончается лишним символом CR (концы строк Windows), поэтому интерпретатор %2 не найден.</source>
        <translation>The chess engine %1 could not be started: its first line ends in a stray CR (Windows line ends), so the interpreter %2 is not found.</translation>
    </message>
</context>
<context>
    <name>TEngineFiles</name>
    <message>
        <source>Не удалось вернуть на место файл %1 (%2): его прежнее содержимое сохранено в %3.</source>
        <translation>The file %1 could not be put back (%2): its former content is saved in %3.</translation>
    </message>
    <message>
        <source>Не удалось вернуть на место файл %1 (%2), и сохранить его прежнее содержимое в другом месте тоже не удалось.</source>
        <translation>The file %1 could not be put back (%2), nor could its former content be saved elsewhere.</translation>
    </message>
    <message>
        <source>его держит открытым другая программа</source>
        <translation>another program holds it open</translation>
    </message>
</context>
<context>
    <name>TEngineLocation</name>
    <message>
        <source>Уровень «Сложный (Crafty)» недоступен: нет ни %1, ни %2.</source>
        <translation>The level “Hard (Crafty)” is not available: neither %1 nor %2 exists.</translation>
    </message>
    <message>
        <source>%1 — ссылка на несуществующий файл %2.</source>
        <translation>%1 is a link to %2, which does not exist.</translation>
    </message>
    <message>
        <source>Уровень «Сложный (Crafty)» недоступен: ни %1, ни %2 не программа.</source>
        <translation>The level “Hard (Crafty)” is not available: neither %1 nor %2 is a program.</translation>
    </message>
    <message>
        <source>%1 — ссылка, которая через другие ссылки ведёт сама к себе.</source>
        <translation>%1 is a link that leads back to itself through other links.</translation>
    </message>
    <message>
        <source>%1 — папка.</source>
        <translation>%1 is a folder.</translation>
    </message>
    <message>
        <source>%1 — именованный канал.</source>
        <translation>%1 is a named pipe (FIFO).</translation>
    </message>
    <message>
        <source>%1 — сокет.</source>
        <translation>%1 is a socket.</translation>
    </message>
    <message>
        <source>%1 — файл устройства.</source>
        <translation>%1 is a device file.</translation>
    </message>
    <message>
        <source>%1 нет.</source>
        <translation>%1 does not exist.</translation>
    </message>
</context>
<context>
    <name>TGameController</name>
    <message>
        <source>Ничья.</source>
        <translation>Draw.</translation>
    </message>
    <message>
        <source>Белые выиграли.</source>
        <translation>White wins.</translation>
    </message>
    <message>
        <source>Чёрные выиграли.</source>
        <translation>Black wins.</translation>
    </message>
    <message>
        <source>Шахматная программа ответила ходом, который не допускают правила.</source>
        <translation>The chess engine answered with a move that the rules do not allow.</translation>
    </message>
    <message>
        <source>Шахматная программа недоступна.</source>
        <translation>The chess engine is not available.</translation>
    </message>
    <message>
        <source>Игра продолжается на уровне «Простой (Tervix)».</source>
        <translation>The game goes on at the level “Easy (Tervix)”.</translation>
    </message>
    <message>
        <source>Замечания шахматной программы:</source>
        <translation>Notes from the chess engine:</translation>
    </message>
    <message>
        <source>Игра продолжается на уровне «Сложный (Crafty)».</source>
        <translation>The game goes on at the level “Hard (Crafty)”.</translation>
    </message>
</context>
<context>
    <name>TMainForm</name>
    <message>
        <source>Chess Tervix 1.4</source>
        <translation>Chess Tervix 1.4</translation>
    </message>
    <message>
        <source>Нажмите для перехода на сайт мобильных игр</source>
        <translation>Click to visit the mobile games site</translation>
    </message>
    <message>
        <source>Игра</source>
        <translation>Game</translation>
    </message>
    <message>
        <source>Вид</source>
        <translation>View</translation>
    </message>
    <message>
        <source>Доска</source>
        <translation>Board</translation>
    </message>
    <message>
        <source>Уровень</source>
        <translation>Level</translation>
    </message>
    <message>
        <source>Помощь</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Новая</source>
        <translation>New Game</translation>
    </message>
    <message>
        <source>Выйти</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>Список ходов</source>
        <translation>Move List</translation>
    </message>
    <message>
        <source>О программе</source>
        <translation>About Chess Tervix</translation>
    </message>
    <message>
        <source>Мрамор</source>
        <translation>Marble</translation>
    </message>
    <message>
        <source>Дерево</source>
        <translation>Wood</translation>
    </message>
    <message>
        <source>Простой (Tervix)</source>
        <translation>Easy (Tervix)</translation>
    </message>
    <message>
        <source>Сложный (Crafty)</source>
        <translation>Hard (Crafty)</translation>
    </message>
    <message>
        <source>Шахматы</source>
        <translation>Chess</translation>
    </message>
    <message>
        <source>Реклама: %1</source>
        <translation>Advert: %1</translation>
    </message>
    <message>
        <source>ходов ещё не было</source>
        <extracomment>The key l before the game&apos;s first move.</extracomment>
        <translation>no moves yet</translation>
    </message>
    <message>
        <source>. </source>
        <extracomment>The key l: what joins the last two moves&apos; notices.</extracomment>
        <translation>. </translation>
    </message>
    <message>
        <source>Партия окончена: %1</source>
        <extracomment>The key s after the end of the game: how it ended, as &quot;мат, белые выиграли&quot;.</extracomment>
        <translation>The game is over: %1</translation>
    </message>
    <message>
        <source>Ход компьютера</source>
        <translation>Computer&apos;s move</translation>
    </message>
    <message>
        <source>Ваш ход, белые</source>
        <translation>Your move, White</translation>
    </message>
    <message>
        <source>шах</source>
        <translation>check</translation>
    </message>
    <message>
        <source>уровень «%1»</source>
        <extracomment>The key s: the level by its menu item&apos;s name.</extracomment>
        <translation>level “%1”</translation>
    </message>
    <message>
        <source>, </source>
        <extracomment>The key s: what joins the parts of the game&apos;s state.</extracomment>
        <translation>, </translation>
    </message>
    <message>
        <source>Новая партия, вы играете белыми</source>
        <translation>New game, you play White</translation>
    </message>
    <message>
        <source>Уровень «%1». %2</source>
        <extracomment>A change of level, then the new game it starts.</extracomment>
        <translation>Level “%1”. %2</translation>
    </message>
    <message>
        <source>Ещё строк: %1, они в подробностях.</source>
        <extracomment>The line of a long message box that stands for the lines left to its details.</extracomment>
        <translation>%1 more lines, in the details.</translation>
    </message>
</context>
</TS>
