<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>PaneloTest</name>
    <message>
        <source>Library text</source>
        <translation>Bibliothekstext</translation>
    </message>
</context>
</TS>
