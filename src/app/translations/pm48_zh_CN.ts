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
<context>
    <name>pm48::CommandLine</name>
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
    <message>
        <source>FILE</source>
        <translation>文件</translation>
    </message>
    <message>
        <source>this text</source>
        <translation>显示本说明</translation>
    </message>
    <message>
        <source>the version and the licence</source>
        <translation>显示版本与许可证</translation>
    </message>
    <message>
        <source>Qt&apos;s standard options, such as -platform NAME, -style NAME and
-display HOST:N, are taken as every Qt program takes them.
PM48_PORTS=PATH[:PATH]... makes these devices COM1, COM2 and so on.
Exit status 2: a wrong command line. See pm48(1).
</source>
        <translation>也接受 Qt 的标准选项，如 -platform 名称、-style 名称和
-display 主机:N，用法与其他 Qt 程序相同。
PM48_PORTS=路径[:路径]... 把这些设备依次作为 COM1、COM2 等。
退出状态 2：命令行有误。详见 pm48(1)。
</translation>
    </message>
    <message>
        <source>open a recording (CSV or JSON Lines) in the chart window,
as FILE alone does</source>
        <translation>在图表窗口中打开一份记录（CSV 或 JSON Lines），
只给出文件时也是如此</translation>
    </message>
    <message>
        <source>Usage: pm48 [[--chart] FILE] [QT-OPTION]...
Shows the KAVRO PM-48 DC parameter meter in one window: finds the serial
port the meter is on, mirrors its display and works its key.
</source>
        <translation>用法：pm48 [[--chart] 文件] [QT-选项]...
在一个窗口中显示 KAVRO PM-48 直流参数表：找到电表所在的串口，
同步显示表头内容，并可远程操作它的按键。
</translation>
    </message>
    <message>
        <source>pm48: one recording at a time
</source>
        <translation>pm48：一次只能打开一份记录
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
    <message>
        <source>The companion program of the KAVRO PM-48 DC parameter meter.</source>
        <translation>KAVRO PM-48 直流参数表的配套程序。</translation>
    </message>
    <message>
        <source>About PM-48</source>
        <translation>关于 PM-48</translation>
    </message>
</context>
<context>
    <name>pm48::app::FaceReadings</name>
    <message>
        <source>Voltage, %1 V</source>
        <translation>电压，%1 V</translation>
    </message>
    <message>
        <source>Current, %1 mA</source>
        <translation>电流，%1 mA</translation>
    </message>
    <message>
        <source>Current, %1 A</source>
        <translation>电流，%1 A</translation>
    </message>
    <message>
        <source>Power, %1 kW</source>
        <translation>功率，%1 kW</translation>
    </message>
    <message>
        <source>Power, %1 W</source>
        <translation>功率，%1 W</translation>
    </message>
    <message>
        <source>Fourth figure, %1 Ah</source>
        <translation>第四读数，%1 Ah</translation>
    </message>
    <message>
        <source>Temperature, %1 °C</source>
        <translation>温度，%1 °C</translation>
    </message>
    <message>
        <source>Ampere-hours, %1 Ah</source>
        <translation>安时，%1 Ah</translation>
    </message>
    <message>
        <source>Watt-hours, %1 Wh</source>
        <translation>瓦时，%1 Wh</translation>
    </message>
    <message>
        <source>Clock, %1:%2</source>
        <translation>计时，%1:%2</translation>
    </message>
    <message>
        <source>Output, on</source>
        <translation>输出，开</translation>
    </message>
    <message>
        <source>Output, off</source>
        <translation>输出，关</translation>
    </message>
    <message>
        <source>Output, %1</source>
        <translation>输出，%1</translation>
    </message>
    <message>
        <source>Mode, constant voltage</source>
        <translation>模式，恒压</translation>
    </message>
    <message>
        <source>Mode, constant current</source>
        <translation>模式，恒流</translation>
    </message>
    <message>
        <source>Mode, %1</source>
        <translation>模式，%1</translation>
    </message>
    <message>
        <source>First setting, %1</source>
        <translation>第一设定值，%1</translation>
    </message>
    <message>
        <source>Second setting, %1</source>
        <translation>第二设定值，%1</translation>
    </message>
    <message>
        <source>Link, no data</source>
        <translation>连接，无数据</translation>
    </message>
    <message>
        <source>Link, data arriving</source>
        <translation>连接，正在接收数据</translation>
    </message>
</context>
<context>
    <name>pm48::app::MenuHint</name>
    <message>
        <source>Right-click the window, or press Shift+F10, to record the readings or open the chart.</source>
        <translation>右键单击窗口或按 Shift+F10，即可记录读数或打开图表。</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>关闭提示</translation>
    </message>
</context>
<context>
    <name>pm48::app::PortHolderLine</name>
    <message>
        <source>%1 is in use by another program</source>
        <translation>%1 被另一个程序占用</translation>
    </message>
    <message>
        <source>%1 is in use by process %2</source>
        <translation>%1 被进程 %2 占用</translation>
    </message>
    <message>
        <source>%1 is in use by %2 (process %3)</source>
        <translation>%1 被 %2（进程 %3）占用</translation>
    </message>
</context>
<context>
    <name>pm48::app::RecordDialog</name>
    <message>
        <source>Record readings</source>
        <translation>记录读数</translation>
    </message>
    <message>
        <source>Choose…</source>
        <translation>选择…</translation>
    </message>
    <message>
        <source>Every frame</source>
        <translation>每一帧</translation>
    </message>
    <message>
        <source>Every second</source>
        <translation>每秒一行</translation>
    </message>
    <message>
        <source>Every 10 seconds</source>
        <translation>每 10 秒一行</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>开始记录</translation>
    </message>
    <message>
        <source>File:</source>
        <translation>文件：</translation>
    </message>
    <message>
        <source>Rows:</source>
        <translation>记录行：</translation>
    </message>
    <message>
        <source>CSV (*.csv);;JSON Lines (*.jsonl)</source>
        <translation>CSV (*.csv);;JSON Lines (*.jsonl)</translation>
    </message>
    <message>
        <source>%1 already exists. Replace it?</source>
        <translation>%1 已存在。要替换它吗？</translation>
    </message>
</context>
<context>
    <name>pm48::app::RecordingControl</name>
    <message>
        <source>Record readings…</source>
        <translation>记录读数…</translation>
    </message>
    <message>
        <source>Stop recording</source>
        <translation>停止记录</translation>
    </message>
    <message>
        <source>Copy readings</source>
        <translation>复制读数</translation>
    </message>
    <message>
        <source>Recording stopped: %1</source>
        <translation>记录已停止：%1</translation>
    </message>
    <message>
        <source>Recording stopped</source>
        <translation>记录已停止</translation>
    </message>
    <message>
        <source>%1 — recording, %2 rows</source>
        <translation>%1 — 正在记录，%2 行</translation>
    </message>
    <message>
        <source>Capture raw stream…</source>
        <translation>捕获原始数据流…</translation>
    </message>
    <message>
        <source>Capture raw stream</source>
        <translation>捕获原始数据流</translation>
    </message>
    <message>
        <source>Replay scripts (*.scn)</source>
        <translation>回放脚本 (*.scn)</translation>
    </message>
    <message>
        <source>Stop capturing raw stream</source>
        <translation>停止捕获原始数据流</translation>
    </message>
    <message>
        <source>%1 — capturing raw stream</source>
        <translation>%1 — 正在捕获原始数据流</translation>
    </message>
</context>
<context>
    <name>pm48::app::WindowMenu</name>
    <message>
        <source>About PM-48</source>
        <translation>关于 PM-48</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>退出</translation>
    </message>
</context>
<context>
    <name>pm48::chart::CapacityPlot</name>
    <message>
        <source>Charge (Ah)</source>
        <translation>电量 (Ah)</translation>
    </message>
    <message>
        <source>Energy (Wh)</source>
        <translation>电能 (Wh)</translation>
    </message>
</context>
<context>
    <name>pm48::chart::ChartOpener</name>
    <message>
        <source>Chart</source>
        <translation>图表</translation>
    </message>
    <message>
        <source>Open recording…</source>
        <translation>打开记录…</translation>
    </message>
    <message>
        <source>The chart cannot be opened: %1</source>
        <translation>无法打开图表：%1</translation>
    </message>
    <message>
        <source>Open recording</source>
        <translation>打开记录</translation>
    </message>
    <message>
        <source>The recording cannot be opened: %1</source>
        <translation>无法打开记录：%1</translation>
    </message>
</context>
<context>
    <name>pm48::chart::ChartPlot</name>
    <message>
        <source>Voltage</source>
        <translation>电压</translation>
    </message>
    <message>
        <source>Current</source>
        <translation>电流</translation>
    </message>
    <message>
        <source>Power</source>
        <translation>功率</translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation>温度</translation>
    </message>
    <message>
        <source>Charge</source>
        <translation>电量</translation>
    </message>
    <message>
        <source>Energy</source>
        <translation>电能</translation>
    </message>
    <message>
        <source>Fourth figure</source>
        <translation>第四项</translation>
    </message>
    <message>
        <source>output off</source>
        <translation>输出关闭</translation>
    </message>
</context>
<context>
    <name>pm48::chart::ChartWindow</name>
    <message>
        <source>Chart</source>
        <translation>图表</translation>
    </message>
    <message>
        <source>1 min</source>
        <translation>1 分钟</translation>
    </message>
    <message>
        <source>10 min</source>
        <translation>10 分钟</translation>
    </message>
    <message>
        <source>1 h</source>
        <translation>1 小时</translation>
    </message>
    <message>
        <source>Everything</source>
        <translation>全部</translation>
    </message>
    <message>
        <source>Time span shown while following the newest readings</source>
        <translation>跟随最新读数时显示的时间跨度</translation>
    </message>
    <message>
        <source>Follow</source>
        <translation>跟随</translation>
    </message>
    <message>
        <source>Follow the newest readings (F); zooming or dragging pauses it</source>
        <translation>跟随最新读数（F）；缩放或拖动时暂停跟随</translation>
    </message>
    <message>
        <source>Figures</source>
        <translation>数值</translation>
    </message>
    <message>
        <source>Open recording…</source>
        <translation>打开记录…</translation>
    </message>
    <message>
        <source>Live readings</source>
        <translation>实时读数</translation>
    </message>
    <message>
        <source>Back to the readings of the meter on this computer</source>
        <translation>回到本机所连仪表的读数</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>导出</translation>
    </message>
    <message>
        <source>Chart as PNG…</source>
        <translation>图表另存为 PNG…</translation>
    </message>
    <message>
        <source>PNG images (*.png)</source>
        <translation>PNG 图像 (*.png)</translation>
    </message>
    <message>
        <source>Chart as SVG…</source>
        <translation>图表另存为 SVG…</translation>
    </message>
    <message>
        <source>SVG images (*.svg)</source>
        <translation>SVG 图像 (*.svg)</translation>
    </message>
    <message>
        <source>Shown span as CSV…</source>
        <translation>所示时段另存为 CSV…</translation>
    </message>
    <message>
        <source>CSV files (*.csv)</source>
        <translation>CSV 文件 (*.csv)</translation>
    </message>
    <message>
        <source>no reading</source>
        <translation>无读数</translation>
    </message>
    <message>
        <source>Chart — %1</source>
        <translation>图表 — %1</translation>
    </message>
    <message numerus="yes">
        <source>%1: rows read: %Ln</source>
        <translation>
            <numerusform>%1：已读 %Ln 行</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>lines skipped: %Ln</source>
        <translation>
            <numerusform>跳过的行：%Ln</numerusform>
        </translation>
    </message>
    <message>
        <source>Chart — live readings</source>
        <translation>图表 — 实时读数</translation>
    </message>
    <message numerus="yes">
        <source>Readings since start-up: %Ln</source>
        <translation>
            <numerusform>启动以来的读数：%Ln</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 could not be written</source>
        <translation>无法写入 %1</translation>
    </message>
    <message>
        <source>%1 could not be written: %2</source>
        <translation>无法写入 %1：%2</translation>
    </message>
    <message>
        <source>Open recording</source>
        <translation>打开记录</translation>
    </message>
    <message>
        <source>Recordings (*.csv *.jsonl);;All files (*)</source>
        <translation>记录 (*.csv *.jsonl);;所有文件 (*)</translation>
    </message>
    <message>
        <source>The recording cannot be opened: %1</source>
        <translation>无法打开记录：%1</translation>
    </message>
    <message>
        <source>%1 to %2</source>
        <translation>%1 至 %2</translation>
    </message>
    <message>
        <source>Against time</source>
        <translation>随时间</translation>
    </message>
    <message>
        <source>Against charge (Ah)</source>
        <translation>随电量 (Ah)</translation>
    </message>
    <message>
        <source>Against energy (Wh)</source>
        <translation>随电能 (Wh)</translation>
    </message>
    <message>
        <source>The horizontal axis: time, or the charge or energy since the start (the capacity curve)</source>
        <translation>横轴：时间，或自开始以来的电量或电能（容量曲线）</translation>
    </message>
    <message>
        <source>View</source>
        <translation>视图</translation>
    </message>
    <message>
        <source>Lanes</source>
        <translation>分道</translation>
    </message>
    <message>
        <source>Each figure in a lane of its own; off: all over the whole plot, each with its axis</source>
        <translation>每项数值各占一道；关闭时：全部画在整个图上，各有其坐标轴</translation>
    </message>
    <message>
        <source>Elapsed time</source>
        <translation>经过时间</translation>
    </message>
    <message>
        <source>The time axis from the start of the run or recording, instead of the clock</source>
        <translation>时间轴从本次测试或记录开始计时，而非时钟时间</translation>
    </message>
    <message>
        <source>Summary</source>
        <translation>摘要</translation>
    </message>
    <message>
        <source>Elapsed: %1</source>
        <translation>经过时间：%1</translation>
    </message>
    <message>
        <source>Live</source>
        <translation>实时</translation>
    </message>
    <message>
        <source>%1 s</source>
        <translation>%1 秒</translation>
    </message>
    <message>
        <source>%1 min</source>
        <translation>%1 分钟</translation>
    </message>
    <message>
        <source>%1 h</source>
        <translation>%1 小时</translation>
    </message>
    <message>
        <source>%1 d</source>
        <translation>%1 天</translation>
    </message>
    <message>
        <source>Own view: %1</source>
        <translation>自定视图：%1</translation>
    </message>
    <message>
        <source>%1: the span shown</source>
        <translation>%1：所示时段</translation>
    </message>
    <message>
        <source>%1: the whole recording</source>
        <translation>%1：整份记录</translation>
    </message>
    <message>
        <source>Live: the whole run</source>
        <translation>实时：整个测试</translation>
    </message>
</context>
<context>
    <name>pm48::chart::SummaryPanel</name>
    <message>
        <source>the meter&apos;s counter</source>
        <translation>仪表的计数</translation>
    </message>
    <message>
        <source>integrated from the readings</source>
        <translation>由读数积分</translation>
    </message>
    <message>
        <source>the meter&apos;s counter and integrated</source>
        <translation>仪表的计数与积分</translation>
    </message>
    <message>
        <source>No readings yet</source>
        <translation>尚无读数</translation>
    </message>
    <message>
        <source>Start: %1</source>
        <translation>开始：%1</translation>
    </message>
    <message>
        <source>End: %1</source>
        <translation>结束：%1</translation>
    </message>
    <message>
        <source>Duration: %1</source>
        <translation>时长：%1</translation>
    </message>
    <message>
        <source>(readings over %1)</source>
        <translation>（有读数 %1）</translation>
    </message>
    <message>
        <source>Output off: %1, after %2</source>
        <translation>输出关闭：%1，历时 %2</translation>
    </message>
    <message>
        <source>Voltage: from %1 to %2</source>
        <translation>电压：从 %1 到 %2</translation>
    </message>
    <message>
        <source>Lowest %1, highest %2</source>
        <translation>最低 %1，最高 %2</translation>
    </message>
    <message>
        <source>Mean current: %1</source>
        <translation>平均电流：%1</translation>
    </message>
    <message>
        <source>Mean power: %1</source>
        <translation>平均功率：%1</translation>
    </message>
    <message>
        <source>Charge: %1 (%2)</source>
        <translation>电量：%1（%2）</translation>
    </message>
    <message>
        <source>Energy: %1 (%2)</source>
        <translation>电能：%1（%2）</translation>
    </message>
    <message>
        <source>Whole run</source>
        <translation>整个测试</translation>
    </message>
    <message>
        <source>Span shown</source>
        <translation>所示时段</translation>
    </message>
    <message>
        <source>What the summary is of</source>
        <translation>摘要的范围</translation>
    </message>
    <message>
        <source>Copy summary</source>
        <translation>复制摘要</translation>
    </message>
    <message>
        <source>Copy the summary as text</source>
        <translation>将摘要复制为文本</translation>
    </message>
    <message>
        <source>Whole recording</source>
        <translation>整份记录</translation>
    </message>
</context>
</TS>
