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
</context>
</TS>
