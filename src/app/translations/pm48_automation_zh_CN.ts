<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>pm48::Automation</name>
    <message>
        <source>pm48: %1 must be a whole number of milliseconds, not &apos;%2&apos;
</source>
        <translation>pm48：%1 必须是以毫秒计的整数，而不是“%2”
</translation>
    </message>
    <message>
        <source>pm48: the state file %1 was not written: %2
</source>
        <translation>pm48：状态文件 %1 未能写入：%2
</translation>
    </message>
</context>
</TS>
