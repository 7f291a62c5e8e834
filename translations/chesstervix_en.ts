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
</context>
<context>
    <name>TBoardAccessible</name>
    <message>
        <source>Доска</source>
        <translation>Board</translation>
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
        <source>Чёрные: %1</source>
        <translation>Black: %1</translation>
    </message>
    <message>
        <source>Ещё строк: %1, они в подробностях.</source>
        <extracomment>The line of a long message box that stands for the lines left to its details.</extracomment>
        <translation>%1 more lines, in the details.</translation>
    </message>
</context>
</TS>
