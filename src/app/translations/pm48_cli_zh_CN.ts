<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>pm48::CommandLine</name>
    <message>
        <source>Usage: pm48 [--chart FILE] [QT-OPTION]...
Shows the KAVRO PM-48 DC parameter meter in one window: finds the serial
port the meter is on, mirrors its display and works its key.

  --chart FILE   open a recording (CSV or JSON Lines) in the chart window
  --help         this text
  --version      the version and the licence

Qt&apos;s standard options, such as -platform NAME, -style NAME and
-display HOST:N, are taken as every Qt program takes them.
PM48_PORTS=PATH[:PATH]... makes these devices COM1, COM2 and so on.
Exit status 2: a wrong command line. See pm48(1).
</source>
        <translation>用法：pm48 [--chart 文件] [QT-选项]...
在一个窗口中显示 KAVRO PM-48 直流参数表：找到电表所在的串口，
同步显示表头内容，并可远程操作它的按键。

  --chart 文件   在曲线窗口中打开一份记录（CSV 或 JSON Lines）
  --help         显示本说明
  --version      显示版本与许可证

也接受 Qt 的标准选项，如 -platform 名称、-style 名称和
-display 主机:N，用法与其他 Qt 程序相同。
PM48_PORTS=路径[:路径]... 把这些设备依次作为 COM1、COM2 等。
退出状态 2：命令行有误。详见 pm48(1)。
</translation>
    </message>
    <message>
        <source>pm48: unknown argument &apos;%1&apos;
</source>
        <translation>pm48：未知参数“%1”
</translation>
    </message>
    <message>
        <source>pm48: %1 needs a value
</source>
        <translation>pm48：%1 需要一个值
</translation>
    </message>
</context>
<context>
    <name>pm48::about</name>
    <message>
        <source>Copyright (C) 2026 PM-48 companion developers</source>
        <translation>版权所有 (C) 2026 PM-48 companion 开发者</translation>
    </message>
    <message>
        <source>License GPLv3+: GNU GPL version 3 or later &lt;https://gnu.org/licenses/gpl.html&gt;.</source>
        <translation>许可证 GPLv3+：GNU GPL 第 3 版或更新版本 &lt;https://gnu.org/licenses/gpl.html&gt;。</translation>
    </message>
    <message>
        <source>This is free software: you are free to change and redistribute it.</source>
        <translation>本软件是自由软件：您可以自由修改和重新发布它。</translation>
    </message>
    <message>
        <source>There is NO WARRANTY, to the extent permitted by law.</source>
        <translation>在法律允许的范围内，不提供任何担保。</translation>
    </message>
</context>
</TS>
