<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP" sourcelanguage="en_US">
<context>
    <name></name>
    <message>
        <source>ctrlDesk KX460</source>
        <translation>ctrlDesk KX460</translation>
    </message>
</context>
<context>
    <name>AboutView</name>
    <message>
        <source>Check for updates</source>
        <translation>アップデートの確認</translation>
    </message>
    <message>
        <source>cannot get version.</source>
        <translation>バージョンを取得できません。</translation>
    </message>
</context>
<context>
    <name>AreaManager</name>
    <message>
        <source>Mixer view</source>
        <translation>ミキサービュー</translation>
    </message>
    <message>
        <source>Meter view</source>
        <translation>メータービュー</translation>
    </message>
    <message>
        <source>Setup view</source>
        <translation>セットアップビュー</translation>
    </message>
    <message>
        <source>About view</source>
        <translation>アバウトビュー</translation>
    </message>
    <message>
        <source>Invalid file.</source>
        <translation>無効なファイルです。</translation>
    </message>
    <message>
        <source>No device found.</source>
        <translation>デバイスが見つかりません。</translation>
    </message>
    <message>
        <source>Failed to communicate to %1.
Please restart %1 and ctrlDesk.</source>
        <translation>%1との通信に失敗しました。
%1とctrlDeskを再起動してください。</translation>
    </message>
</context>
<context>
    <name>CScrollBar</name>
    <message>
        <source>Scroll bar</source>
        <translation>スクロールバー</translation>
    </message>
</context>
<context>
    <name>ChStrip</name>
    <message>
        <source>HPF</source>
        <translation>ハイパスフィルター</translation>
    </message>
    <message>
        <source>Phase</source>
        <translation>位相反転</translation>
    </message>
</context>
<context>
    <name>ChStripBase</name>
    <message>
        <source>silenced by solo</source>
        <translation>ソロによりミュート中</translation>
    </message>
    <message>
        <source>Pan</source>
        <translation>パン</translation>
    </message>
</context>
<context>
    <name>ChUnit</name>
    <message>
        <source>Link Channels</source>
        <translation>チャンネルのリンク</translation>
    </message>
</context>
<context>
    <name>ConfirmUpdate</name>
    <message>
        <source>Checking new software...</source>
        <translation>新しいソフトウェアを確認しています...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Internet connection error. Check that your computer is correctly connected to the Internet, or try again after a while.</source>
        <translation>インターネット接続エラーです。コンピューターがインターネットに正しく接続されているかを確認するか、しばらくしてからもう一度お試しください。</translation>
    </message>
    <message>
        <source>Your software is the latest version.</source>
        <translation>お使いのソフトウェアは最新のバージョンです。</translation>
    </message>
    <message>
        <source>Download completed.</source>
        <translation>ダウンロードが完了しました。</translation>
    </message>
</context>
<context>
    <name>ConfirmUpdateDialog</name>
    <message>
        <source>Confirm Update</source>
        <translation>アップデートの確認</translation>
    </message>
    <message>
        <source>Found new version !</source>
        <translation>新しいバージョンが見つかりました！</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>ダウンロード</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>アップデート</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名前</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>バージョン</translation>
    </message>
    <message>
        <source>Release Notes</source>
        <translation>リリースノート</translation>
    </message>
    <message>
        <source>Remarks</source>
        <translation>備考</translation>
    </message>
    <message>
        <source>Download to</source>
        <translation>ダウンロード先</translation>
    </message>
    <message>
        <source>Browse...</source>
        <translation>参照...</translation>
    </message>
    <message>
        <source>Before updating, refer to the release notes to check that your computer satisfies the system requirements. </source>
        <translation>アップデートの前に、リリースノートを参照して、お使いのコンピューターが動作環境を満たしていることを確認してください。</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>開始</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
</context>
<context>
    <name>ConfirmUpdateDlg</name>
    <message>
        <source>The %1 cannot be updated automatically. Refer to the installation guide or release notes to update the %1 manually</source>
        <translation>%1は自動でアップデートできません。インストールガイドまたはリリースノートを参照して、%1を手動でアップデートしてください</translation>
    </message>
    <message>
        <source>The %1 also needs to be updated.</source>
        <translation>%1もアップデートする必要があります。</translation>
    </message>
    <message>
        <source>The %1 needs to be updated in advance. After the update, the %2 can be updated by opening this screen.</source>
        <translation>先に%1をアップデートする必要があります。アップデートの後、この画面を開くと%2をアップデートできます。</translation>
    </message>
    <message>
        <source>The folder %1 
doesn&apos;t exist.</source>
        <translation>フォルダー %1 
は存在しません。</translation>
    </message>
</context>
<context>
    <name>Decompress</name>
    <message>
        <source>Could not create directory.</source>
        <translation>フォルダーを作成できませんでした。</translation>
    </message>
    <message>
        <source>Failed to extract.
The file %1 is corrupted. Try to download again.</source>
        <translation>展開に失敗しました。
ファイル %1 は破損しています。もう一度ダウンロードしてください。</translation>
    </message>
    <message>
        <source>Failed to extract.
The files in %1 would take %2 MB, but only %3 MB may be written.</source>
        <translation>展開に失敗しました。
%1 のファイルは %2 MB になりますが、書き込めるのは %3 MB までです。</translation>
    </message>
</context>
<context>
    <name>Downloader</name>
    <message>
        <source>Downloading...</source>
        <translation>ダウンロードしています...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Internet connection error. Check that your computer is correctly connected to the Internet, or try again after a while.</source>
        <translation>インターネット接続エラーです。コンピューターがインターネットに正しく接続されているかを確認するか、しばらくしてからもう一度お試しください。</translation>
    </message>
    <message>
        <source>Network error.
Check that your computer is correctly connected to the Internet, or try again after a while.</source>
        <translation>ネットワークエラーです。
コンピューターがインターネットに正しく接続されているかを確認するか、しばらくしてからもう一度お試しください。</translation>
    </message>
    <message>
        <source>Failed to write file (%1).</source>
        <translation>ファイルの書き込みに失敗しました (%1)。</translation>
    </message>
    <message>
        <source>Disk is full.</source>
        <translation>ディスクの空き容量が不足しています。</translation>
    </message>
    <message>
        <source>The address %1 names no file, so nothing was saved.</source>
        <translation>アドレス %1 はファイルを指していないため、何も保存されませんでした。</translation>
    </message>
    <message>
        <source>The server named the file &quot;%1&quot;. A name that starts with a dot makes a hidden file, so nothing was saved.</source>
        <translation>サーバーが指定したファイル名は「%1」です。ドットで始まる名前は隠しファイルになるため、何も保存されませんでした。</translation>
    </message>
    <message>
        <source> already exists.
Do you want to overwrite it?</source>
        <translation> は既に存在します。
上書きしますか？</translation>
    </message>
</context>
<context>
    <name>EffectManager</name>
    <message>
        <source>Not enough FX resources.</source>
        <translation>エフェクトのリソースが不足しています。</translation>
    </message>
    <message>
        <source>At 88.2 and 96 kHz the KX460 has 4 effect units, so the effect was switched off on %1. It stays off at 44.1 and 48 kHz until you switch it on again.</source>
        <translation>88.2 kHzと96 kHzではKX460のエフェクトユニットは4基のため、%1のエフェクトをオフにしました。44.1 kHzや48 kHzに戻しても、再びオンにするまでオフのままです。</translation>
    </message>
</context>
<context>
    <name>EffectModule</name>
    <message>
        <source>Activate Effect</source>
        <translation>エフェクトを有効にする</translation>
    </message>
</context>
<context>
    <name>EffectPluginPreloader</name>
    <message>
        <source>%1: it ended the editor the last time it was loaded</source>
        <translation>%1: 前回の読み込み中にエディターを終了させました</translation>
    </message>
    <message>
        <source>These effect plug-ins were not loaded, so their effect editors stay empty:
%1</source>
        <translation>次のエフェクトプラグインを読み込まなかったため、そのエフェクトエディターは空のままです:
%1</translation>
    </message>
</context>
<context>
    <name>EffectWindow</name>
    <message>
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>最小化</translation>
    </message>
    <message>
        <source>File</source>
        <translation>ファイル</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>開く(&amp;O)</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>保存(&amp;S)</translation>
    </message>
    <message>
        <source>Save Preset</source>
        <translation>プリセットの保存</translation>
    </message>
    <message>
        <source>Load Preset</source>
        <translation>プリセットの読み込み</translation>
    </message>
    <message>
        <source>Preset File (*.plxpreset)</source>
        <translation>プリセットファイル (*.plxpreset)</translation>
    </message>
    <message>
        <source> already exists.
Do you want to overwrite it?</source>
        <translation> は既に存在します。
上書きしますか？</translation>
    </message>
    <message>
        <source>Failed to save preset file.</source>
        <translation>プリセットファイルの保存に失敗しました。</translation>
    </message>
    <message>
        <source>Failed to load preset file.</source>
        <translation>プリセットファイルの読み込みに失敗しました。</translation>
    </message>
    <message>
        <source>This preset file doesn&apos;t match effect type.</source>
        <translation>このプリセットファイルはエフェクトの種類と一致しません。</translation>
    </message>
    <message>
        <source>User presets</source>
        <translation>ユーザープリセット</translation>
    </message>
    <message>
        <source>Factory presets</source>
        <translation>ファクトリープリセット</translation>
    </message>
    <message>
        <source>Previous preset</source>
        <translation>前のプリセット</translation>
    </message>
    <message>
        <source>Next preset</source>
        <translation>次のプリセット</translation>
    </message>
    <message>
        <source>Compare: switch between setting A and setting B</source>
        <translation>比較: 設定Aと設定Bを切り替えます</translation>
    </message>
    <message>
        <source>Copy setting A to B</source>
        <translation>設定AをBにコピー</translation>
    </message>
    <message>
        <source>Copy setting B to A</source>
        <translation>設定BをAにコピー</translation>
    </message>
    <message>
        <source>the reverb</source>
        <translation>リバーブ</translation>
    </message>
    <message>
        <source>Preset &quot;%1&quot; on %2</source>
        <translation>%2 にプリセット「%1」</translation>
    </message>
</context>
<context>
    <name>FirmUpdater</name>
    <message>
        <source>The system starts the %1 firmware update.&lt;BR&gt;&lt;BR&gt;Close other applications before updating.&lt;BR&gt;&lt;B&gt;While updating, make sure to never turn off the power of the %1 or unplug the cables.&lt;/B&gt;</source>
        <translation>%1のファームウェアのアップデートを開始します。&lt;BR&gt;&lt;BR&gt;アップデートの前に、他のアプリケーションを終了してください。&lt;BR&gt;&lt;B&gt;アップデート中は、%1の電源を切ったり、ケーブルを抜いたりしないでください。&lt;/B&gt;</translation>
    </message>
</context>
<context>
    <name>HeadPhoneUnit</name>
    <message>
        <source>Headphone 1</source>
        <translation>ヘッドホン 1</translation>
    </message>
    <message>
        <source>Headphone 2</source>
        <translation>ヘッドホン 2</translation>
    </message>
</context>
<context>
    <name>HelpMenu</name>
    <message>
        <source>Help for This &amp;View</source>
        <translation>このビューのヘルプ(&amp;V)</translation>
    </message>
    <message>
        <source>&amp;Keyboard and Screen Readers</source>
        <translation>キーボードとスクリーンリーダー(&amp;K)</translation>
    </message>
    <message>
        <source>&amp;Troubleshooting</source>
        <translation>トラブルシューティング(&amp;T)</translation>
    </message>
    <message>
        <source>&amp;Manual (PDF)</source>
        <translation>マニュアル (PDF)(&amp;M)</translation>
    </message>
</context>
<context>
    <name>HelpViewer</name>
    <message>
        <source>Back</source>
        <translation>戻る</translation>
    </message>
    <message>
        <source>Back (Alt+Left)</source>
        <translation>戻る (Alt+←)</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>進む</translation>
    </message>
    <message>
        <source>Forward (Alt+Right)</source>
        <translation>進む (Alt+→)</translation>
    </message>
    <message>
        <source>Search the manual (Ctrl+F)</source>
        <translation>マニュアルを検索 (Ctrl+F)</translation>
    </message>
    <message>
        <source>Search the manual</source>
        <translation>マニュアルを検索</translation>
    </message>
    <message>
        <source>Contents</source>
        <translation>目次</translation>
    </message>
    <message>
        <source>ctrlDesk KX460 Manual</source>
        <translation>ctrlDesk KX460 マニュアル</translation>
    </message>
    <message>
        <source>Not found</source>
        <translation>見つかりません</translation>
    </message>
    <message>
        <source>Chapters: %1</source>
        <translation>該当する章: %1</translation>
    </message>
</context>
<context>
    <name>ImportSceneDlg</name>
    <message>
        <source>Parameter is modified.
OK?</source>
        <translation>パラメーターが変更されています。
よろしいですか？</translation>
    </message>
</context>
<context>
    <name>ItemDelegate</name>
    <message>
        <source>Release Notes</source>
        <translation>リリースノート</translation>
    </message>
</context>
<context>
    <name>Launcher</name>
    <message>
        <source>Continue</source>
        <translation>続行</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Cannot use USB port; it is being used by another application.</source>
        <translation>他のアプリケーションで使用しているため、USBポートを使用できません。</translation>
    </message>
    <message>
        <source>The settings could not be written.</source>
        <translation>設定を書き込めませんでした。</translation>
    </message>
    <message>
        <source>The scenes could not be saved in the settings file, so they would be lost when the program ends.

%1

Do you want to save the scenes to a scene file?</source>
        <translation>シーンを設定ファイルに保存できなかったため、プログラムを終了するとシーンが失われます。

%1

シーンをシーンファイルに保存しますか？</translation>
    </message>
    <message>
        <source>Cannot use USB port: the program cannot share it with other applications, because its private runtime folder is not usable.
%1</source>
        <translation>USBポートを使用できません：専用のランタイムフォルダーが使用できないため、他のアプリケーションと共有できません。
%1</translation>
    </message>
    <message>
        <source>The hand-over files in the runtime folder were refused.</source>
        <translation>ランタイムフォルダーの受け渡しファイルは拒否されました。</translation>
    </message>
</context>
<context>
    <name>MasterUnit</name>
    <message>
        <source>Reverb Send</source>
        <translation>リバーブセンド</translation>
    </message>
    <message>
        <source>Reverb Editor</source>
        <translation>リバーブエディター</translation>
    </message>
    <message>
        <source>Reverb Time</source>
        <translation>リバーブタイム</translation>
    </message>
    <message>
        <source>Reverb Return</source>
        <translation>リバーブリターン</translation>
    </message>
    <message>
        <source>Pan</source>
        <translation>パン</translation>
    </message>
</context>
<context>
    <name>NS_KXUtilities::CustomLineEdit</name>
    <message>
        <source>Text editor</source>
        <translation>テキスト入力</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>元に戻す(&amp;U)</translation>
    </message>
    <message>
        <source>Ctrl+Z</source>
        <translation>Ctrl+Z</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>やり直し(&amp;R)</translation>
    </message>
    <message>
        <source>Ctrl+Y</source>
        <translation>Ctrl+Y</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>切り取り(&amp;T)</translation>
    </message>
    <message>
        <source>Ctrl+X</source>
        <translation>Ctrl+X</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>コピー(&amp;C)</translation>
    </message>
    <message>
        <source>Ctrl+C</source>
        <translation>Ctrl+C</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>貼り付け(&amp;P)</translation>
    </message>
    <message>
        <source>Ctrl+V</source>
        <translation>Ctrl+V</translation>
    </message>
</context>
<context>
    <name>OutputUnit</name>
    <message>
        <source>Copy Mix %1 settings to Mix %2 settings?</source>
        <translation>Mix %1の設定をMix %2にコピーしますか？</translation>
    </message>
</context>
<context>
    <name>RemoteControlService</name>
    <message>
        <source>OSC port %1 cannot be used.</source>
        <translation>OSCのポート%1を使用できません。</translation>
    </message>
    <message>
        <source>Web port %1 cannot be used.</source>
        <translation>Webのポート%1を使用できません。</translation>
    </message>
</context>
<context>
    <name>SceneMemory</name>
    <message>
        <source>Invalid file.</source>
        <translation>無効なファイルです。</translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation>無題</translation>
    </message>
    <message>
        <source>Open Scene File</source>
        <translation>シーンファイルを開く</translation>
    </message>
    <message>
        <source>Scene Files (*.KX460)</source>
        <translation>シーンファイル (*.KX460)</translation>
    </message>
    <message>
        <source>Save Scene File</source>
        <translation>シーンファイルの保存</translation>
    </message>
    <message>
        <source> already exists.
Do you want to overwrite it?</source>
        <translation> は既に存在します。
上書きしますか？</translation>
    </message>
    <message>
        <source>Failed to write file (%1).</source>
        <translation>ファイルの書き込みに失敗しました (%1)。</translation>
    </message>
    <message>
        <source>Recall scene %1 &quot;%2&quot;</source>
        <translation>シーン %1「%2」の呼び出し</translation>
    </message>
    <message>
        <source>Initialize All Scenes</source>
        <translation>すべてのシーンを初期化</translation>
    </message>
    <message>
        <source>Import scenes</source>
        <translation>シーンのインポート</translation>
    </message>
    <message>
        <source>Open scene file &quot;%1&quot;</source>
        <translation>シーンファイル「%1」を開く</translation>
    </message>
</context>
<context>
    <name>ScrollBarController</name>
    <message>
        <source>Scroll bar</source>
        <translation>スクロールバー</translation>
    </message>
</context>
<context>
    <name>RemoteControlDialog</name>
    <message>
        <source>Open in the browser</source>
        <translation>ブラウザーで開く</translation>
    </message>
    <message>
        <source>Off: only you, on this computer, with the token.</source>
        <translation>オフ：このコンピューターのあなただけが、トークンで接続できます。</translation>
    </message>
    <message>
        <source>Remote control</source>
        <translation>リモートコントロール</translation>
    </message>
    <message>
        <source>Remote control from this computer</source>
        <translation>このコンピューターからのリモートコントロール</translation>
    </message>
    <message>
        <source>Remote control from this computer (OSC and phone page)</source>
        <translation>このコンピューターから操作（OSC・スマートフォン）</translation>
    </message>
    <message>
        <source>Allow phones and tablets on the local network</source>
        <translation>ローカルネットワークのスマートフォンとタブレットを許可</translation>
    </message>
    <message>
        <source>Allow phones and tablets</source>
        <translation>スマートフォンとタブレットを</translation>
    </message>
    <message>
        <source>on the local network</source>
        <translation>ローカルネットワークで許可</translation>
    </message>
    <message>
        <source>Make a new pairing token; paired phones must pair again</source>
        <translation>新しいペアリングトークンを作ります。ペアリング済みのスマートフォンは再度ペアリングが必要です</translation>
    </message>
    <message>
        <source>Phone page: off</source>
        <translation>スマホ用ページ：オフ</translation>
    </message>
    <message>
        <source>Phone page: %1</source>
        <translation>スマホ用ページ：%1</translation>
    </message>
    <message>
        <source>OSC over UDP: port %1</source>
        <translation>OSC（UDP）：ポート%1</translation>
    </message>
    <message>
        <source>OSC over UDP: off</source>
        <translation>OSC（UDP）：オフ</translation>
    </message>
    <message>
        <source>Clients connected: %1</source>
        <translation>接続中のクライアント：%1</translation>
    </message>
    <message>
        <source>Nothing listens while remote control is off.</source>
        <translation>リモートコントロールがオフの間は、何も接続を受け付けません。</translation>
    </message>
    <message>
        <source>Scan the code with the phone, or open the address in its browser.</source>
        <translation>スマートフォンでコードを読み取るか、そのブラウザーでアドレスを開いてください。</translation>
    </message>
</context>
<context>
    <name>SendModule</name>
    <message>
        <source>Reverb Send</source>
        <translation>リバーブセンド</translation>
    </message>
</context>
<context>
    <name>SetupView</name>
    <message>
        <source>LINE OUT %1/%2</source>
        <translation>LINE OUT %1/%2</translation>
    </message>
    <message>
        <source>S/PDIF (%1) OUT</source>
        <translation>S/PDIF (%1) OUT</translation>
    </message>
    <message>
        <source>ADAT (%1) OUT %2/%3</source>
        <translation>ADAT (%1) OUT %2/%3</translation>
    </message>
    <message>
        <source>Control Panel</source>
        <translation>コントロールパネル</translation>
    </message>
    <message>
        <source>Optical A ADAT</source>
        <translation>オプティカル A: ADAT</translation>
    </message>
    <message>
        <source>Optical A S/PDIF</source>
        <translation>オプティカル A: S/PDIF</translation>
    </message>
    <message>
        <source>Optical B ADAT</source>
        <translation>オプティカル B: ADAT</translation>
    </message>
    <message>
        <source>Optical B S/PDIF</source>
        <translation>オプティカル B: S/PDIF</translation>
    </message>
    <message>
        <source>Circular</source>
        <translation>円運動</translation>
    </message>
    <message>
        <source>Linear</source>
        <translation>直線運動</translation>
    </message>
    <message>
        <source>Touch</source>
        <translation>タッチ</translation>
    </message>
    <message>
        <source>Jump</source>
        <translation>ジャンプ</translation>
    </message>
    <message>
        <source>HPF</source>
        <translation>ハイパスフィルター</translation>
    </message>
    <message>
        <source>Knob mouse control</source>
        <translation>ノブのマウス操作</translation>
    </message>
    <message>
        <source>Slider mouse control</source>
        <translation>スライダーのマウス操作</translation>
    </message>
    <message>
        <source>Output level knob %1</source>
        <translation>出力レベルノブ %1</translation>
    </message>
    <message>
        <source>%1 level</source>
        <translation>%1 レベル</translation>
    </message>
    <message>
        <source>Could not start Control Panel.</source>
        <translation>コントロールパネルを起動できませんでした。</translation>
    </message>
    <message>
        <source>Remote control</source>
        <translation>リモートコントロール</translation>
    </message>
    <message>
        <source>Remote control from phones and other programs</source>
        <translation>スマートフォンや他のプログラムからのリモートコントロール</translation>
    </message>
</context>
<context>
    <name>SignatureCheck</name>
    <message>
        <source>%1 was not started: no signing key is configured to verify it.</source>
        <translation>%1は起動されませんでした。検証に使う署名鍵が設定されていません。</translation>
    </message>
    <message>
        <source>%1 was not started: the file cannot be read.</source>
        <translation>%1は起動されませんでした。ファイルを読み込めません。</translation>
    </message>
    <message>
        <source>%1 was not started: it has no signature.</source>
        <translation>%1は起動されませんでした。署名がありません。</translation>
    </message>
    <message>
        <source>%1 was not started: its signature is not valid.</source>
        <translation>%1は起動されませんでした。署名が正しくありません。</translation>
    </message>
</context>
<context>
    <name>ShowPDF</name>
    <message>
        <source>Failed to load &quot;%1&quot; document.</source>
        <translation>ドキュメント「%1」を読み込めませんでした。</translation>
    </message>
</context>
<context>
    <name>ToolArea</name>
    <message>
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>最小化</translation>
    </message>
    <message>
        <source>File</source>
        <translation>ファイル</translation>
    </message>
    <message>
        <source>Store Scene</source>
        <translation>シーンのストア</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>ヘルプ</translation>
    </message>
    <message>
        <source>Mixer</source>
        <translation>ミキサー</translation>
    </message>
    <message>
        <source>Meter</source>
        <translation>メーター</translation>
    </message>
    <message>
        <source>Setup</source>
        <translation>セットアップ</translation>
    </message>
    <message>
        <source>About</source>
        <translation>バージョン情報</translation>
    </message>
    <message>
        <source>Failed to recall scene</source>
        <translation>シーンをリコールできませんでした</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>開く(&amp;O)</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>保存(&amp;S)</translation>
    </message>
    <message>
        <source>&amp;Import Scene</source>
        <translation>シーンのインポート(&amp;I)</translation>
    </message>
    <message>
        <source>Initialize &amp;All Scenes</source>
        <translation>すべてのシーンを初期化(&amp;A)</translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation>無題</translation>
    </message>
    <message>
        <source>Save changes to </source>
        <translation>変更を保存しますか？
</translation>
    </message>
    <message>
        <source>Initialize all scenes?</source>
        <translation>すべてのシーンを初期化してもよろしいですか？</translation>
    </message>
    <message>
        <source>Failed to load &quot;%1&quot; document.</source>
        <translation>ドキュメント「%1」を読み込めませんでした。</translation>
    </message>
</context>
<context>
    <name>ToolsUpdater</name>
    <message>
        <source>This application will terminate after the %1 installer launches.

Follow the on-screen instructions to install.
(For details, refer to the installation guide included in the compressed file. )</source>
        <translation>%1のインストーラーが起動した後、このアプリケーションは終了します。

画面の指示に従ってインストールしてください。
（詳しくは、圧縮ファイルに含まれているインストールガイドを参照してください。）</translation>
    </message>
</context>
<context>
    <name>UnzipAction</name>
    <message>
        <source>The file %1 holds no program to install, so nothing was installed.</source>
        <translation>ファイル %1 にはインストールするプログラムが含まれていないため、何もインストールされませんでした。</translation>
    </message>
    <message>
        <source>Extracting...</source>
        <translation>展開しています...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
</context>
<context>
    <name>MixerArea</name>
    <message>
        <source>Mixer, Mix %1</source>
        <translation>ミキサー、Mix %1</translation>
    </message>
    <message>
        <source>Mix %1</source>
        <translation>Mix %1</translation>
    </message>
</context>
<context>
    <name>SceneStoreDlg</name>
    <message>
        <source>Scene %1 &quot;%2&quot; stored</source>
        <translation>シーン%1「%2」を保存しました</translation>
    </message>
</context>
<context>
    <name>ParameterNames</name>
    <message>
        <source>%1 dB</source>
        <translation>%1 dB</translation>
    </message>
</context>
<context>
    <name>ReaderBusExtras</name>
    <message>
        <source>level bar</source>
        <translation>レベルバー</translation>
    </message>
</context>
<context>
    <name>ZoomController</name>
    <message>
        <source>At %1 % the window does not fit the screen; it is shown at %2 %.</source>
        <translation>%1 % ではウィンドウが画面に収まらないため、%2 % で表示しています。</translation>
    </message>
</context>
<context>
    <name>ZoomSelector</name>
    <message>
        <source>Zoom</source>
        <translation>ズーム</translation>
    </message>
    <message>
        <source>Size of the editor&apos;s windows (Ctrl+plus, Ctrl+minus, Ctrl+0)</source>
        <translation>エディターのウィンドウの大きさ（Ctrl+プラス、Ctrl+マイナス、Ctrl+0）</translation>
    </message>
</context>
<context>
    <name>ChannelStripPanel</name>
    <message>
        <source>GAIN</source>
        <translation>ゲイン</translation>
    </message>
    <message>
        <source>GATE</source>
        <translation>ゲート</translation>
    </message>
    <message>
        <source>THRESH</source>
        <translation>しきい値</translation>
    </message>
    <message>
        <source>ON</source>
        <translation>オン</translation>
    </message>
    <message>
        <source>LOW</source>
        <translation>低域</translation>
    </message>
    <message>
        <source>MID</source>
        <translation>中域</translation>
    </message>
    <message>
        <source>HIGH</source>
        <translation>高域</translation>
    </message>
    <message>
        <source>FREQ</source>
        <translation>周波数</translation>
    </message>
    <message>
        <source>Q</source>
        <translation>Q</translation>
    </message>
    <message>
        <source>RATIO</source>
        <translation>レシオ</translation>
    </message>
    <message>
        <source>MAKEUP</source>
        <translation>メイクアップ</translation>
    </message>
    <message>
        <source>ATTACK</source>
        <translation>アタック</translation>
    </message>
    <message>
        <source>RELEASE</source>
        <translation>リリース</translation>
    </message>
    <message>
        <source>BLEND</source>
        <translation>ブレンド</translation>
    </message>
    <message>
        <source>OUTPUT</source>
        <translation>出力</translation>
    </message>
    <message>
        <source>STEREO LINK</source>
        <translation>ステレオリンク</translation>
    </message>
    <message>
        <source>MONO</source>
        <translation>モノ</translation>
    </message>
    <message>
        <source>UNIT %1   %2   %3 kHz</source>
        <translation>ユニット %1   %2   %3 kHz</translation>
    </message>
    <message>
        <source>INPUT</source>
        <translation>入力</translation>
    </message>
    <message>
        <source>EQUALIZER</source>
        <translation>イコライザー</translation>
    </message>
    <message>
        <source>DYNAMICS</source>
        <translation>ダイナミクス</translation>
    </message>
    <message>
        <source>LINK</source>
        <translation>リンク</translation>
    </message>
</context>
<context>
    <name>ReverbPanel</name>
    <message>
        <source>TIME</source>
        <translation>タイム</translation>
    </message>
    <message>
        <source>PRE-DELAY</source>
        <translation>プリディレイ</translation>
    </message>
    <message>
        <source>SIZE</source>
        <translation>サイズ</translation>
    </message>
    <message>
        <source>DIFFUSION</source>
        <translation>拡散</translation>
    </message>
    <message>
        <source>EARLY</source>
        <translation>初期反射</translation>
    </message>
    <message>
        <source>DAMPING</source>
        <translation>ダンピング</translation>
    </message>
    <message>
        <source>LOW CUT</source>
        <translation>ローカット</translation>
    </message>
    <message>
        <source>HIGH CUT</source>
        <translation>ハイカット</translation>
    </message>
    <message>
        <source>WIDTH</source>
        <translation>幅</translation>
    </message>
    <message>
        <source>REVERB   %1 kHz</source>
        <translation>リバーブ   %1 kHz</translation>
    </message>
    <message>
        <source>DECAY</source>
        <translation>減衰</translation>
    </message>
    <message>
        <source>SPACE</source>
        <translation>空間</translation>
    </message>
    <message>
        <source>TONE</source>
        <translation>音色</translation>
    </message>
</context>
<context>
    <name>EqCurveView</name>
    <message>
        <source>EQ OFF</source>
        <translation>EQ オフ</translation>
    </message>
</context>
<context>
    <name>PresetFileOpener</name>
    <message>
        <source>%1 is not an effect preset file.</source>
        <translation>%1 はエフェクトのプリセットファイルではありません。</translation>
    </message>
    <message>
        <source>%1 is a preset of an effect the KX460 does not have.</source>
        <translation>%1 は KX460 にないエフェクトのプリセットです。</translation>
    </message>
    <message>
        <source>No channel has its channel-strip effect on, so the preset &quot;%1&quot; cannot be loaded.
Switch the effect on at a channel&apos;s effect module, then open the preset again.</source>
        <translation>チャンネルストリップのエフェクトがオンのチャンネルがないため、プリセット「%1」を読み込めません。
チャンネルのエフェクトモジュールでエフェクトをオンにしてから、もう一度プリセットを開いてください。</translation>
    </message>
    <message>
        <source>Load &quot;%1&quot; on</source>
        <translation>「%1」の読み込み先</translation>
    </message>
</context>
<context>
    <name>NameRules</name>
    <message>
        <source>A name cannot contain control characters.</source>
        <translation>名前に制御文字は使えません。</translation>
    </message>
    <message>
        <source>A name cannot be only spaces.</source>
        <translation>空白だけの名前は使えません。</translation>
    </message>
    <message>
        <source>A name has at most %1 characters.</source>
        <translation>名前は%1文字までです。</translation>
    </message>
</context>
<context>
    <name>NamePalette</name>
    <message>
        <source>Red</source>
        <translation>赤</translation>
    </message>
    <message>
        <source>Orange</source>
        <translation>オレンジ</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>黄</translation>
    </message>
    <message>
        <source>Lime</source>
        <translation>ライム</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>緑</translation>
    </message>
    <message>
        <source>Teal</source>
        <translation>ティール</translation>
    </message>
    <message>
        <source>Sky</source>
        <translation>空色</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>青</translation>
    </message>
    <message>
        <source>Violet</source>
        <translation>紫</translation>
    </message>
    <message>
        <source>Magenta</source>
        <translation>マゼンタ</translation>
    </message>
    <message>
        <source>Pink</source>
        <translation>ピンク</translation>
    </message>
    <message>
        <source>Silver</source>
        <translation>シルバー</translation>
    </message>
</context>
<context>
    <name>NameActions</name>
    <message>
        <source>Rename...</source>
        <translation>名前の変更...</translation>
    </message>
    <message>
        <source>Colour</source>
        <translation>カラー</translation>
    </message>
    <message>
        <source>No colour</source>
        <translation>カラーなし</translation>
    </message>
    <message>
        <source>Reset name</source>
        <translation>名前をリセット</translation>
    </message>
</context>
<context>
    <name>NameRecallOption</name>
    <message>
        <source>Recall names with scenes</source>
        <translation>シーンと共に名前を呼び出す</translation>
    </message>
</context>
<context>
    <name>MeterNames</name>
    <message>
        <source>%1 meter</source>
        <translation>%1 メーター</translation>
    </message>
</context>
<context>
    <name>MixTabNames</name>
    <message>
        <source>Mix %1</source>
        <translation>Mix %1</translation>
    </message>
</context>
<context>
    <name>EditHistory</name>
    <message>
        <source>No device found: nothing can be undone or redone.</source>
        <translation>デバイスが見つかりません。元に戻す・やり直しはできません。</translation>
    </message>
    <message>
        <source>Another program is using the KX460: undo and redo wait until the editor has it back.</source>
        <translation>他のアプリケーションがKX460を使用しています。エディターに戻るまで元に戻す・やり直しはできません。</translation>
    </message>
    <message>
        <source>The editor is locked: nothing can be undone or redone now.</source>
        <translation>エディターはロックされています。現在、元に戻す・やり直しはできません。</translation>
    </message>
</context>
<context>
    <name>StepLabel</name>
    <message>
        <source>all mixes</source>
        <translation>全ミックス</translation>
    </message>
    <message>
        <source>Mix %1</source>
        <translation>MIX %1</translation>
    </message>
    <message>
        <source>Reverb %1</source>
        <translation>リバーブ %1</translation>
    </message>
    <message>
        <source>%1 channel strip %2</source>
        <translation>%1 チャンネルストリップ %2</translation>
    </message>
    <message>
        <source>FX %1 %2</source>
        <translation>FX %1 %2</translation>
    </message>
    <message>
        <source>%1 and %2 more</source>
        <translation>%1 ほか %2 件</translation>
    </message>
    <message>
        <source>Solo and mute states</source>
        <translation>ソロとミュートの状態</translation>
    </message>
    <message>
        <source>Effect on %1 (%2)</source>
        <translation>%1 のエフェクトをオン (%2)</translation>
    </message>
    <message>
        <source>Effect off %1</source>
        <translation>%1 のエフェクトをオフ</translation>
    </message>
    <message>
        <source>Solo %1, %2</source>
        <translation>ソロ %1、%2</translation>
    </message>
    <message>
        <source>Solo off %1, %2</source>
        <translation>ソロ解除 %1、%2</translation>
    </message>
    <message>
        <source>Unmute %1, %2</source>
        <translation>ミュート解除 %1、%2</translation>
    </message>
    <message>
        <source>Mute %1, %2</source>
        <translation>ミュート %1、%2</translation>
    </message>
    <message>
        <source>%1 -&gt; %2</source>
        <translation>%1 -&gt; %2</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>%1, %2: %3</source>
        <translation>%1、%2: %3</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
</context>
<context>
    <name>HistoryController</name>
    <message>
        <source>Undo</source>
        <translation>元に戻す</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>やり直し</translation>
    </message>
    <message>
        <source>Undo %1</source>
        <translation>元に戻す: %1</translation>
    </message>
    <message>
        <source>Redo %1</source>
        <translation>やり直し: %1</translation>
    </message>
    <message>
        <source>History...</source>
        <translation>履歴...</translation>
    </message>
    <message>
        <source>Undone: %1</source>
        <translation>元に戻しました: %1</translation>
    </message>
    <message>
        <source>Redone: %1</source>
        <translation>やり直しました: %1</translation>
    </message>
</context>
<context>
    <name>HistoryMenu</name>
    <message>
        <source>History</source>
        <translation>履歴</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>最初の状態</translation>
    </message>
    <message>
        <source>Nothing to undo</source>
        <translation>元に戻す操作はありません</translation>
    </message>
</context>
<context>
    <name>SetupData</name>
    <message>
        <source>Copy Mix %1 to Mix %2</source>
        <translation>MIX %1 を MIX %2 にコピー</translation>
    </message>
</context>
<context>
    <name>RemoteHub</name>
    <message>
        <source>remote control</source>
        <translation>リモートコントロール</translation>
    </message>
</context>
<context>
    <name>OscRemoteServer</name>
    <message>
        <source>OSC, this computer</source>
        <translation>OSC、このコンピューター</translation>
    </message>
    <message>
        <source>OSC %1:%2</source>
        <translation>OSC %1:%2</translation>
    </message>
</context>
<context>
    <name>WebRemoteServer</name>
    <message>
        <source>phone page %1</source>
        <translation>スマートフォンページ %1</translation>
    </message>
</context>
<context>
    <name>SceneChangedMark</name>
    <message>
        <source>The mixer differs from the scene</source>
        <translation>ミキサーがシーンと異なっています</translation>
    </message>
</context>
<context>
    <name>SkinnedPageDialog</name>
    <message>
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
</context>
<context>
    <name>MidiLearnMenu</name>
    <message>
        <source>MIDI Learn</source>
        <translation>MIDIラーン</translation>
    </message>
    <message>
        <source>MIDI Learn (while held)</source>
        <translation>MIDIラーン（押している間）</translation>
    </message>
    <message>
        <source>Forget MIDI</source>
        <translation>MIDI割り当てを解除</translation>
    </message>
    <message>
        <source>Move a knob, fader or key on the controller.</source>
        <translation>コントローラーのノブ、フェーダー、キーを動かしてください。</translation>
    </message>
    <message>
        <source>Turn MIDI on in Learn mode on the setup view&apos;s MIDI page.</source>
        <translation>セットアップビューのMIDIページで、MIDIをラーンモードでオンにしてください。</translation>
    </message>
</context>
<context>
    <name>MidiPort</name>
    <message>
        <source>MIDI input %1 is not there.</source>
        <translation>MIDI入力 %1 が見つかりません。</translation>
    </message>
    <message>
        <source>MIDI output %1 is not there.</source>
        <translation>MIDI出力 %1 が見つかりません。</translation>
    </message>
    <message>
        <source>The MIDI system cannot be used: %1</source>
        <translation>MIDIシステムを使用できません：%1</translation>
    </message>
    <message>
        <source>The MIDI ports cannot be opened: is the MIDI system running?</source>
        <translation>MIDIポートを開けません。MIDIシステムは動作していますか？</translation>
    </message>
</context>
<context>
    <name>MidiSetupButton</name>
    <message>
        <source>MIDI control</source>
        <translation>MIDIコントロール</translation>
    </message>
    <message>
        <source>Fader controllers over MIDI: Mackie Control, or learned controls</source>
        <translation>MIDIのフェーダーコントローラー：Mackie Control、またはラーンしたコントロール</translation>
    </message>
</context>
<context>
    <name>MidiSetupDialog</name>
    <message>
        <source>MIDI control</source>
        <translation>MIDIコントロール</translation>
    </message>
    <message>
        <source>MIDI CONTROL</source>
        <translation>MIDIコントロール</translation>
    </message>
    <message>
        <source>CONTROLLER</source>
        <translation>コントローラー</translation>
    </message>
    <message>
        <source>LEARNED CONTROLS</source>
        <translation>ラーンしたコントロール</translation>
    </message>
    <message>
        <source>MIDI control from a fader controller</source>
        <translation>フェーダーコントローラーからのMIDIコントロール</translation>
    </message>
    <message>
        <source>System</source>
        <translation>システム</translation>
    </message>
    <message>
        <source>ALSA</source>
        <translation>ALSA</translation>
    </message>
    <message>
        <source>JACK</source>
        <translation>JACK</translation>
    </message>
    <message>
        <source>Look again</source>
        <translation>再検索</translation>
    </message>
    <message>
        <source>Look for controllers that were plugged in since</source>
        <translation>その後に接続したコントローラーを探します</translation>
    </message>
    <message>
        <source>From</source>
        <translation>入力元</translation>
    </message>
    <message>
        <source>The controller&apos;s output, which the editor listens to</source>
        <translation>エディターが受信するコントローラーの出力</translation>
    </message>
    <message>
        <source>To</source>
        <translation>出力先</translation>
    </message>
    <message>
        <source>The controller&apos;s input, which shows the mixer</source>
        <translation>ミキサーの状態を表示するコントローラーの入力</translation>
    </message>
    <message>
        <source>Protocol</source>
        <translation>プロトコル</translation>
    </message>
    <message>
        <source>Mackie Control</source>
        <translation>Mackie Control</translation>
    </message>
    <message>
        <source>Learn</source>
        <translation>ラーン</translation>
    </message>
    <message>
        <source>Controller</source>
        <translation>コントローラー</translation>
    </message>
    <message>
        <source>Parameter</source>
        <translation>パラメーター</translation>
    </message>
    <message>
        <source>Forget selected</source>
        <translation>選択を解除</translation>
    </message>
    <message>
        <source>Forget all</source>
        <translation>すべて解除</translation>
    </message>
    <message>
        <source>Right-click a control and choose &quot;MIDI Learn&quot;.</source>
        <translation>コントロールを右クリックして「MIDIラーン」を選んでください。</translation>
    </message>
    <message>
        <source>(none: connect it yourself)</source>
        <translation>（なし：手動で接続）</translation>
    </message>
    <message>
        <source>%1 (not there)</source>
        <translation>%1（見つかりません）</translation>
    </message>
    <message>
        <source>Off: no MIDI port is open.</source>
        <translation>オフ：MIDIポートは開いていません。</translation>
    </message>
    <message>
        <source>On: the ports are open.</source>
        <translation>オン：ポートを開いています。</translation>
    </message>
    <message>
        <source>Opening the ports...</source>
        <translation>ポートを開いています...</translation>
    </message>
    <message>
        <source>Learning: move a knob, fader or key on the controller.</source>
        <translation>ラーン中：コントローラーのノブ、フェーダー、キーを動かしてください。</translation>
    </message>
</context>
<context>
    <name>MidiLearnBinding</name>
    <message>
        <source>CC %1 (ch %2)</source>
        <translation>CC %1（ch %2）</translation>
    </message>
    <message>
        <source>CC %1+%2 (ch %3)</source>
        <translation>CC %1+%2（ch %3）</translation>
    </message>
    <message>
        <source>Note %1 toggle (ch %2)</source>
        <translation>ノート %1 トグル（ch %2）</translation>
    </message>
    <message>
        <source>Note %1 momentary (ch %2)</source>
        <translation>ノート %1 モーメンタリー（ch %2）</translation>
    </message>
</context>
</TS>
