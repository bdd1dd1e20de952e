<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>LogTexts</name>
    <message>
        <source>%1; give --force to replace it or --append to add to it</source>
        <translation>%1；用 --force 替换它，或用 --append 追加到它后面</translation>
    </message>
    <message>
        <source>%1: permission denied; add your user to the dialout group (sudo usermod -aG dialout $USER) and log in again</source>
        <translation>%1：无权限；请把用户加入 dialout 组（sudo usermod -aG dialout $USER）后重新登录</translation>
    </message>
    <message>
        <source>recording the meter on %1</source>
        <translation>正在记录 %1 上的电表</translation>
    </message>
    <message>
        <source>%1 is gone; waiting for the meter to come back</source>
        <translation>%1 已断开；等待电表重新连接</translation>
    </message>
    <message>
        <source>the meter is back on %1</source>
        <translation>电表已在 %1 上重新连接</translation>
    </message>
    <message>
        <source>recording stopped: %1</source>
        <translation>记录已停止：%1</translation>
    </message>
    <message>
        <source>no meter found within %1 s</source>
        <translation>%1 秒内未找到电表</translation>
    </message>
    <message>
        <source>%1  rows: %2  %3</source>
        <translation>%1  行数：%2  %3</translation>
    </message>
    <message>
        <source>looking for the meter</source>
        <translation>正在寻找电表</translation>
    </message>
    <message>
        <source>no serial port to try</source>
        <translation>没有可尝试的串口</translation>
    </message>
    <message>
        <source>no frame passed its check</source>
        <translation>没有一帧通过校验</translation>
    </message>
    <message>
        <source>in use by another program</source>
        <translation>被另一个程序占用</translation>
    </message>
    <message>
        <source>permission denied</source>
        <translation>无权限</translation>
    </message>
    <message>
        <source>no such device</source>
        <translation>没有该设备</translation>
    </message>
    <message>
        <source>could not be opened</source>
        <translation>无法打开</translation>
    </message>
    <message>
        <source>FILE</source>
        <translation>文件</translation>
    </message>
    <message>
        <source>FORMAT</source>
        <translation>格式</translation>
    </message>
    <message>
        <source>csv or jsonl (default: by the extension of FILE, else csv)</source>
        <translation>csv 或 jsonl（默认：按文件扩展名，否则为 csv）</translation>
    </message>
    <message>
        <source>one row every S seconds: the last reading of each period</source>
        <translation>每 S 秒一行：取每个时段内最后一个读数</translation>
    </message>
    <message>
        <source>stop S seconds after the first frame</source>
        <translation>收到第一帧 S 秒后停止</translation>
    </message>
    <message>
        <source>stop after N rows</source>
        <translation>写满 N 行后停止</translation>
    </message>
    <message>
        <source>PATH</source>
        <translation>路径</translation>
    </message>
    <message>
        <source>the meter&apos;s serial device (default: the ports pm48 tries)</source>
        <translation>电表所在的串口设备（默认：pm48 所尝试的端口）</translation>
    </message>
    <message>
        <source>give up when no meter is found within S seconds
(default 30; 0 waits for ever)</source>
        <translation>S 秒内找不到电表则放弃
（默认 30；0 表示一直等待）</translation>
    </message>
    <message>
        <source>also capture every byte received, as a pm48-replay script</source>
        <translation>另把收到的每个字节记录为 pm48-replay 脚本</translation>
    </message>
    <message>
        <source>replace FILE, and the raw capture&apos;s file, if they exist</source>
        <translation>文件或原始数据捕获文件已存在时替换它</translation>
    </message>
    <message>
        <source>add rows to FILE; its header must match</source>
        <translation>把记录行追加到文件；其表头必须一致</translation>
    </message>
    <message>
        <source>no status line and no notices on standard error</source>
        <translation>标准错误上不显示状态行和提示</translation>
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
        <source>Usage: pm48-log [OPTION]...
Records the readings of a KAVRO PM-48 meter as CSV or JSON Lines, one row for
every new frame, without a window. It finds the meter the way pm48 does.
</source>
        <translation>用法：pm48-log [选项]...
把 KAVRO PM-48 电表的读数记录为 CSV 或 JSON Lines，每收到一帧新数据写一行，
无需窗口。它像 pm48 一样寻找电表。
</translation>
    </message>
    <message>
        <source>write the rows to FILE, - for standard output (default: standard
output, but no rows with --mqtt or --metrics)</source>
        <translation>把记录行写入该文件，- 表示标准输出（默认：标准输出；
但有 --mqtt 或 --metrics 时不写记录行）</translation>
    </message>
    <message>
        <source>NAME</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>the meter&apos;s name in MQTT topics and metrics (default: from
its device, such as its /dev/serial/by-id entry)</source>
        <translation>电表在 MQTT 主题和指标中的名称（默认：取自其设备，
例如其 /dev/serial/by-id 条目）</translation>
    </message>
    <message>
        <source>publish every row to an MQTT broker: mqtt://HOST[:PORT], or
mqtts://HOST[:PORT] for TLS</source>
        <translation>把每一行发布到 MQTT 代理：mqtt://主机[:端口]，
TLS 用 mqtts://主机[:端口]</translation>
    </message>
    <message>
        <source>PREFIX</source>
        <translation>前缀</translation>
    </message>
    <message>
        <source>the topics&apos; first levels (default pm48): PREFIX/NAME/state</source>
        <translation>主题的前几级（默认 pm48）：前缀/名称/state</translation>
    </message>
    <message>
        <source>0 or 1 (default 1: the broker confirms every reading)</source>
        <translation>0 或 1（默认 1：代理确认每个读数）</translation>
    </message>
    <message>
        <source>the broker&apos;s user name and password, from a file only its
owner may read (else PM48_MQTT_USERNAME, PM48_MQTT_PASSWORD)</source>
        <translation>代理的用户名和密码，取自只有其属主可读的文件
（否则取 PM48_MQTT_USERNAME、PM48_MQTT_PASSWORD）</translation>
    </message>
    <message>
        <source>check the broker&apos;s certificate against the CAs in FILE
(default: the system&apos;s)</source>
        <translation>用该文件中的 CA 校验代理的证书
（默认：系统的 CA）</translation>
    </message>
    <message>
        <source>no Home Assistant discovery configs</source>
        <translation>不发布 Home Assistant 自动发现配置</translation>
    </message>
    <message>
        <source>remove the meter from the broker (its discovery configs,
availability and link) and end</source>
        <translation>从代理中移除该电表（其自动发现配置、
在线状态和链路状态）然后结束</translation>
    </message>
    <message>
        <source>serve the readings to Prometheus at /metrics on PORT, on
127.0.0.1 unless ADDRESS is given (0.0.0.0: all)</source>
        <translation>在端口的 /metrics 上向 Prometheus 提供读数，
未给出地址时只在 127.0.0.1 上（0.0.0.0：全部）</translation>
    </message>
    <message>
        <source>first read options from FILE, one a line, without dashes</source>
        <translation>先从文件读取选项，每行一个，不带短横线</translation>
    </message>
    <message>
        <source>publishing to %1 as %2</source>
        <translation>正在发布到 %1，主题为 %2</translation>
    </message>
    <message>
        <source>the broker at %1 is back; readings kept meanwhile: %2</source>
        <translation>%1 上的代理已恢复；期间保留的读数：%2</translation>
    </message>
    <message>
        <source>older ones dropped for room: %1</source>
        <translation>因空间不足丢弃的较早读数：%1</translation>
    </message>
    <message>
        <source>cannot reach the broker at %1: %2</source>
        <translation>无法连接 %1 上的代理：%2</translation>
    </message>
    <message>
        <source>the broker at %1 refused the login: %2</source>
        <translation>%1 上的代理拒绝了登录：%2</translation>
    </message>
    <message>
        <source>no TLS connection to the broker at %1: %2</source>
        <translation>无法与 %1 上的代理建立 TLS 连接：%2</translation>
    </message>
    <message>
        <source>the broker at %1 does not speak MQTT: %2</source>
        <translation>%1 上的对端不使用 MQTT 协议：%2</translation>
    </message>
    <message>
        <source>the broker at %1 closed the connection: %2</source>
        <translation>%1 上的代理关闭了连接：%2</translation>
    </message>
    <message>
        <source>no answer from the broker at %1: %2</source>
        <translation>%1 上的代理没有应答：%2</translation>
    </message>
    <message>
        <source>the readings wait; trying again in %1 s</source>
        <translation>读数排队等待；%1 秒后重试</translation>
    </message>
    <message>
        <source>lost the broker at %1: %2</source>
        <translation>与 %1 上的代理的连接断开：%2</translation>
    </message>
    <message>
        <source>%1 readings wait for the broker, as many as are kept: the oldest are dropped from now on</source>
        <translation>已有 %1 个读数在等待代理，达到保留上限：从现在起丢弃最早的读数</translation>
    </message>
    <message>
        <source>readings that never reached the broker at %1: %2</source>
        <translation>未能送达 %1 上的代理的读数：%2</translation>
    </message>
    <message>
        <source>the meter %1 is removed from the broker at %2</source>
        <translation>已从 %2 上的代理中移除电表 %1</translation>
    </message>
    <message>
        <source>the broker at %1 could not be reached within %2 s; nothing was removed</source>
        <translation>%2 秒内无法连接 %1 上的代理；未移除任何内容</translation>
    </message>
    <message>
        <source>serving metrics on http://%1/metrics</source>
        <translation>正在 http://%1/metrics 上提供指标</translation>
    </message>
    <message>
        <source>Standard output carries nothing but rows. On a terminal, standard error shows
a status line. SIGINT (Ctrl-C), SIGTERM or SIGHUP (its terminal closed) ends
the recording cleanly. When the meter is unplugged, pm48-log waits for it and
records on.

With --mqtt, every row also goes to PREFIX/NAME/state as a JSON object; while
the broker is away the readings wait (the last 100,000), and reach it with
their own times. The recording never waits for the broker.

Exit status:
  0  the recording ended as asked (--count, --duration, Ctrl-C, SIGTERM, SIGHUP)
  1  an error: the rows could not be written, no meter was found, the metrics
     address cannot be served, or --mqtt-forget found no broker
  2  the command line or the config file is wrong, FILE exists and is to be
     neither replaced (--force) nor added to (--append), or its header
     differs, or the credentials file may be read by others
  3  the recording ended as asked, but some readings never reached the broker
See pm48-log(1).
</source>
        <translation>标准输出上只有记录行。在终端上，标准错误显示一行状态。SIGINT (Ctrl-C)、
SIGTERM 或 SIGHUP（其终端关闭）会正常结束记录。电表被拔下时，pm48-log
会等待它并继续记录。

有 --mqtt 时，每一行还会作为 JSON 对象发到 前缀/名称/state；代理不可达时
读数会排队等待（最近的 100,000 个），代理恢复后带着各自的时间送达。
记录从不等待代理。

退出状态：
  0  记录按要求结束（--count、--duration、Ctrl-C、SIGTERM、SIGHUP）
  1  出错：记录行无法写入、找不到电表、指标地址无法提供服务，
     或 --mqtt-forget 连不上代理
  2  命令行或配置文件有误，或文件已存在而既未要求替换（--force）
     也未要求追加（--append），或其表头不同，或凭据文件可被他人读取
  3  记录按要求结束，但有些读数未能送达代理
参见 pm48-log(1)。
</translation>
    </message>
    <message>
        <source>%1; give --force to replace it</source>
        <translation>%1；用 --force 替换它</translation>
    </message>
    <message>
        <source>%1 ended inside a row; the %2 bytes of that row were cut away before appending</source>
        <translation>%1 的最后一行不完整；追加前已删去这一行的 %2 个字节</translation>
    </message>
    <message>
        <source>another program</source>
        <translation>另一个程序</translation>
    </message>
    <message>
        <source>process %1</source>
        <translation>进程 %1</translation>
    </message>
    <message>
        <source>%1 (process %2)</source>
        <translation>%1（进程 %2）</translation>
    </message>
    <message>
        <source>%1 is in use by %2; waiting for it</source>
        <translation>%1 被 %2 占用；正在等待它空出</translation>
    </message>
    <message>
        <source>in use by %1</source>
        <translation>被 %1 占用</translation>
    </message>
    <message>
        <source>at the end, the run&apos;s summary on standard error: its time,
voltages, mean current and power, Ah and Wh</source>
        <translation>结束时在标准错误上给出本次测试的摘要：时间、
电压、平均电流与功率、Ah 与 Wh</translation>
    </message>
    <message>
        <source>at the end, the run&apos;s summary as JSON to FILE</source>
        <translation>结束时把本次测试的摘要以 JSON 写入该文件</translation>
    </message>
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
        <source>the summary could not be written to %1: %2</source>
        <translation>无法把摘要写入 %1：%2</translation>
    </message>
    <message>
        <source>summary of the run:</source>
        <translation>本次测试的摘要：</translation>
    </message>
    <message>
        <source>no readings</source>
        <translation>无读数</translation>
    </message>
    <message>
        <source>start: %1</source>
        <translation>开始：%1</translation>
    </message>
    <message>
        <source>end: %1</source>
        <translation>结束：%1</translation>
    </message>
    <message>
        <source>duration: %1</source>
        <translation>时长：%1</translation>
    </message>
    <message>
        <source>(readings over %1)</source>
        <translation>（有读数 %1）</translation>
    </message>
    <message>
        <source>output off: %1, after %2</source>
        <translation>输出关闭：%1，历时 %2</translation>
    </message>
    <message>
        <source>voltage: from %1 to %2</source>
        <translation>电压：从 %1 到 %2</translation>
    </message>
    <message>
        <source>lowest %1, highest %2</source>
        <translation>最低 %1，最高 %2</translation>
    </message>
    <message>
        <source>mean current: %1</source>
        <translation>平均电流：%1</translation>
    </message>
    <message>
        <source>mean power: %1</source>
        <translation>平均功率：%1</translation>
    </message>
    <message>
        <source>charge: %1 (%2)</source>
        <translation>电量：%1（%2）</translation>
    </message>
    <message>
        <source>energy: %1 (%2)</source>
        <translation>电能：%1（%2）</translation>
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
