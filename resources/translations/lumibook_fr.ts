<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>BadFileRecovery</name>
    <message>
        <location filename="../../src/reader/BadFileRecovery.cpp" line="42"/>
        <source>%1 is a corrupted file. Delete this picture ?</source>
        <translation>%1 est un fichier endommagé. Supprimer cette image ?</translation>
    </message>
</context>
<context>
    <name>BookExport</name>
    <message>
        <location filename="../../src/export/BookExport.cpp" line="321"/>
        <source>The folder %1 is not empty.</source>
        <translation>Le dossier %1 n’est pas vide.</translation>
    </message>
    <message>
        <location filename="../../src/export/BookExport.cpp" line="322"/>
        <source>Please choose an empty folder for the book.</source>
        <translation>Veuillez choisir un dossier vide pour le livre.</translation>
    </message>
    <message>
        <location filename="../../src/export/BookExport.cpp" line="357"/>
        <source>The folder %1 does not exist.</source>
        <translation>Le dossier %1 n’existe pas.</translation>
    </message>
    <message>
        <location filename="../../src/export/BookExport.cpp" line="369"/>
        <source>The book cannot be written in %1.</source>
        <translation>Impossible d’écrire le livre dans %1.</translation>
    </message>
    <message>
        <location filename="../../src/export/BookExport.cpp" line="454"/>
        <source>The picture %1 could not be written into the book.</source>
        <translation>Impossible d’écrire l’image %1 dans le livre.</translation>
    </message>
    <message>
        <location filename="../../src/export/BookExport.cpp" line="473"/>
        <source>The pages of the book cannot be written in %1.</source>
        <translation>Impossible d’écrire les pages du livre dans %1.</translation>
    </message>
    <message>
        <location filename="../../src/export/BookExport.cpp" line="502"/>
        <source>The book cannot be moved into %1.</source>
        <translation>Impossible de déplacer le livre dans %1.</translation>
    </message>
</context>
<context>
    <name>ChapterOperations</name>
    <message>
        <location filename="../../src/story/ChapterOperations.cpp" line="124"/>
        <source>Chapter Names must begin with a letter or a figure</source>
        <translation>Le nom d’un chapitre doit commencer par une lettre ou un chiffre</translation>
    </message>
    <message>
        <location filename="../../src/story/ChapterOperations.cpp" line="133"/>
        <source>This chapter exists already</source>
        <translation>Ce chapitre existe déjà</translation>
    </message>
    <message>
        <location filename="../../src/story/ChapterOperations.cpp" line="142"/>
        <source>Please Enter Chapter Name</source>
        <translation>Veuillez saisir le nom du chapitre</translation>
    </message>
    <message>
        <location filename="../../src/story/ChapterOperations.cpp" line="187"/>
        <source>Enter new name for chapter &apos;</source>
        <translation>Saisissez le nouveau nom du chapitre « </translation>
    </message>
    <message>
        <location filename="../../src/story/ChapterOperations.cpp" line="203"/>
        <source>This chapter contains paragraphs and can&apos;t be deleted</source>
        <translation>Ce chapitre contient des paragraphes et ne peut pas être supprimé</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <location filename="../../src/shell/CommandLine.cpp" line="46"/>
        <source>Turns your pictures into an illustrated story.
See the manual page for the files and the environment it uses: man lumibook</source>
        <translation>Fait de vos images une histoire illustrée.
La page de manuel décrit les fichiers et l’environnement utilisés : man lumibook</translation>
    </message>
    <message>
        <location filename="../../src/shell/CommandLine.cpp" line="49"/>
        <source>Displays this help.</source>
        <translation>Affiche cette aide.</translation>
    </message>
    <message>
        <location filename="../../src/shell/CommandLine.cpp" line="53"/>
        <source>The album to open (.alb) instead of the one opened last; a running Lumibook is asked to open it.</source>
        <translation>L’album à ouvrir (.alb) à la place du dernier ouvert ; un Lumibook déjà lancé est prié de l’ouvrir.</translation>
    </message>
    <message>
        <location filename="../../src/shell/CommandLine.cpp" line="55"/>
        <source>[album]</source>
        <translation>[album]</translation>
    </message>
    <message>
        <location filename="../../src/shell/CommandLine.cpp" line="72"/>
        <source>one album at a time, please (%1 were given).</source>
        <translation>un seul album à la fois, s’il vous plaît (%1 donnés).</translation>
    </message>
    <message>
        <location filename="../../src/shell/CommandLine.cpp" line="84"/>
        <source>%1 is not a file on this computer; Lumibook opens albums from its folders only, so save the album in one first.</source>
        <translation>%1 n’est pas un fichier de cet ordinateur ; Lumibook n’ouvre que les albums de ses dossiers : enregistrez d’abord l’album dans l’un d’eux.</translation>
    </message>
    <message>
        <location filename="../../src/shell/CommandLine.cpp" line="96"/>
        <source>%1 is a folder; give the album file (.alb) to open.</source>
        <translation>%1 est un dossier ; indiquez le fichier d’album (.alb) à ouvrir.</translation>
    </message>
</context>
<context>
    <name>DriveList</name>
    <message>
        <location filename="../../src/catalogue/DriveList.cpp" line="19"/>
        <source>Drive</source>
        <translation>Lecteur</translation>
    </message>
</context>
<context>
    <name>EngineError</name>
    <message>
        <location filename="../../src/store/Criteria.cpp" line="43"/>
        <source>Missing ] in field name</source>
        <translation>Il manque ] dans le nom du champ</translation>
    </message>
    <message>
        <location filename="../../src/store/Criteria.cpp" line="54"/>
        <source>Missing closing quote</source>
        <translation>Il manque le guillemet fermant</translation>
    </message>
    <message>
        <location filename="../../src/store/Criteria.cpp" line="81"/>
        <source>Malformed number</source>
        <translation>Nombre mal formé</translation>
    </message>
    <message>
        <location filename="../../src/store/Criteria.cpp" line="107"/>
        <source>Unexpected character &apos;%1&apos;</source>
        <translation>Caractère inattendu « %1 »</translation>
    </message>
    <message>
        <location filename="../../src/store/Criteria.cpp" line="115"/>
        <source>Syntax error in expression &apos;%1&apos; (%2).</source>
        <translation>Erreur de syntaxe dans l’expression « %1 » (%2).</translation>
    </message>
    <message>
        <location filename="../../src/store/Criteria.cpp" line="440"/>
        <source>Query is too complex (%1).</source>
        <translation>La requête est trop complexe (%1).</translation>
    </message>
    <message>
        <location filename="../../src/store/Criteria.cpp" line="540"/>
        <source>The engine does not recognize &apos;%1&apos; as a valid field name.</source>
        <translation>Le moteur ne reconnaît pas « %1 » comme nom de champ valide.</translation>
    </message>
    <message>
        <location filename="../../src/store/Criteria.cpp" line="796"/>
        <source>Query is too complex (more than %1 values to compare).</source>
        <translation>La requête est trop complexe (plus de %1 valeurs à comparer).</translation>
    </message>
    <message>
        <location filename="../../src/store/Database.cpp" line="52"/>
        <source>The changes you requested were not successful because they would create duplicate values in the index or primary key (%1).</source>
        <translation>Les modifications demandées n’ont pas abouti, car elles créeraient des doublons dans l’index ou la clé primaire (%1).</translation>
    </message>
    <message>
        <location filename="../../src/store/Database.cpp" line="56"/>
        <source>Could not use &apos;%1&apos;; file already in use.</source>
        <translation>Impossible d’utiliser « %1 » : le fichier est déjà utilisé.</translation>
    </message>
    <message>
        <location filename="../../src/store/Database.cpp" line="58"/>
        <source>Unrecognized database format &apos;%1&apos;.</source>
        <translation>Format de base de données non reconnu : « %1 ».</translation>
    </message>
    <message>
        <location filename="../../src/store/Database.cpp" line="64"/>
        <source>Disk or file error on &apos;%1&apos; (%2).</source>
        <translation>Erreur de disque ou de fichier sur « %1 » (%2).</translation>
    </message>
    <message>
        <location filename="../../src/store/Database.cpp" line="164"/>
        <location filename="../../src/store/Database.cpp" line="617"/>
        <source>Not a valid password.</source>
        <translation>Mot de passe non valide.</translation>
    </message>
    <message>
        <location filename="../../src/store/Database.cpp" line="385"/>
        <source>Could not find file &apos;%1&apos;.</source>
        <translation>Fichier « %1 » introuvable.</translation>
    </message>
    <message>
        <location filename="../../src/store/Database.cpp" line="536"/>
        <location filename="../../src/store/Recordset.cpp" line="151"/>
        <source>Object invalid or no longer set.</source>
        <translation>Objet non valide ou qui n’est plus défini.</translation>
    </message>
    <message>
        <location filename="../../src/store/Recordset.cpp" line="62"/>
        <source>The engine cannot find the input table &apos;%1&apos;.</source>
        <translation>Le moteur ne trouve pas la table d’entrée « %1 ».</translation>
    </message>
    <message>
        <location filename="../../src/store/Recordset.cpp" line="159"/>
        <location filename="../../src/store/Recordset.cpp" line="274"/>
        <location filename="../../src/store/Recordset.cpp" line="542"/>
        <source>No current record.</source>
        <translation>Aucun enregistrement courant.</translation>
    </message>
    <message>
        <location filename="../../src/store/Recordset.cpp" line="176"/>
        <source>Item &apos;%1&apos; not found in this collection.</source>
        <translation>Élément « %1 » introuvable dans cette collection.</translation>
    </message>
    <message>
        <location filename="../../src/store/Recordset.cpp" line="289"/>
        <location filename="../../src/store/Recordset.cpp" line="655"/>
        <location filename="../../src/store/Recordset.cpp" line="717"/>
        <source>Update or CancelUpdate without AddNew or Edit.</source>
        <translation>Update ou CancelUpdate sans AddNew ni Edit.</translation>
    </message>
    <message>
        <location filename="../../src/store/EngineError.h" line="51"/>
        <source>The album could not be read or written (the disk may be full, missing or read-only)</source>
        <translation>Impossible de lire ou d’écrire l’album (le disque est peut-être plein, absent ou en lecture seule)</translation>
    </message>
    <message>
        <location filename="../../src/store/EngineError.h" line="54"/>
        <source>The album is in use by another program</source>
        <translation>L’album est utilisé par un autre programme</translation>
    </message>
    <message>
        <location filename="../../src/store/EngineError.h" line="57"/>
        <source>The album file is damaged or is not an album</source>
        <translation>Le fichier de l’album est endommagé ou n’est pas un album</translation>
    </message>
    <message>
        <location filename="../../src/store/EngineError.h" line="60"/>
        <source>The album file was not found</source>
        <translation>Le fichier de l’album est introuvable</translation>
    </message>
    <message>
        <location filename="../../src/store/EngineError.h" line="63"/>
        <source>The password is not right</source>
        <translation>Le mot de passe n’est pas le bon</translation>
    </message>
    <message>
        <location filename="../../src/store/EngineError.h" line="66"/>
        <source>This change would make two entries alike</source>
        <translation>Cette modification rendrait deux entrées identiques</translation>
    </message>
    <message>
        <location filename="../../src/store/EngineError.h" line="70"/>
        <source>Something the album needs is no longer there</source>
        <translation>Un élément dont l’album a besoin n’existe plus</translation>
    </message>
    <message>
        <location filename="../../src/store/EngineError.h" line="73"/>
        <source>The album engine failed</source>
        <translation>Le moteur de l’album a échoué</translation>
    </message>
</context>
<context>
    <name>FileList</name>
    <message>
        <location filename="../../src/catalogue/FileList.cpp" line="11"/>
        <source>Files</source>
        <translation>Fichiers</translation>
    </message>
</context>
<context>
    <name>FolderList</name>
    <message>
        <location filename="../../src/catalogue/FolderList.cpp" line="12"/>
        <source>Folders</source>
        <translation>Dossiers</translation>
    </message>
</context>
<context>
    <name>GeneralModule</name>
    <message>
        <location filename="../../src/store/AlbumAccess.cpp" line="54"/>
        <source>You have already Lumibook running on your system</source>
        <translation>Lumibook est déjà en cours d’exécution sur votre système</translation>
    </message>
    <message>
        <location filename="../../src/store/AlbumAccess.cpp" line="70"/>
        <source>%1 is a folder, not a Lumibook album.</source>
        <translation>%1 est un dossier, pas un album Lumibook.</translation>
    </message>
    <message>
        <location filename="../../src/store/AlbumAccess.cpp" line="73"/>
        <source>%1 is damaged: the file ends before its contents do, as a copy or a download that was cut short.</source>
        <translation>%1 est endommagé : le fichier s’arrête avant la fin de son contenu, comme une copie ou un téléchargement interrompu.</translation>
    </message>
    <message>
        <location filename="../../src/store/AlbumAccess.cpp" line="76"/>
        <source>%1 is not a Lumibook album.</source>
        <translation>%1 n’est pas un album Lumibook.</translation>
    </message>
    <message>
        <location filename="../../src/store/AlbumAccess.cpp" line="78"/>
        <source>%1 is open in another program.</source>
        <translation>%1 est ouvert dans un autre programme.</translation>
    </message>
    <message>
        <location filename="../../src/store/AlbumAccess.cpp" line="80"/>
        <source>%1 holds triggers or views that no album has: it is not opened, so that nothing hidden in it runs.</source>
        <translation>%1 contient des déclencheurs ou des vues qu’aucun album ne contient : il n’est pas ouvert, pour que rien de caché ne s’y exécute.</translation>
    </message>
    <message>
        <location filename="../../src/store/AlbumAccess.cpp" line="86"/>
        <source>%1 is in a folder you cannot write to.</source>
        <translation>%1 se trouve dans un dossier où vous ne pouvez pas écrire.</translation>
    </message>
    <message>
        <location filename="../../src/store/AlbumAccess.cpp" line="89"/>
        <source>%1 is a file you cannot write to.</source>
        <translation>%1 est un fichier dans lequel vous ne pouvez pas écrire.</translation>
    </message>
    <message>
        <location filename="../../src/store/AlbumAccess.cpp" line="108"/>
        <source>Please give the password for </source>
        <translation>Veuillez donner le mot de passe de </translation>
    </message>
    <message>
        <location filename="../../src/store/AlbumAccess.cpp" line="140"/>
        <source>The password of %1 now protects it in a stronger form. Versions of Lumibook older than this one can no longer open it.</source>
        <translation>Le mot de passe de %1 le protège désormais sous une forme plus sûre. Les versions de Lumibook antérieures à celle-ci ne peuvent plus l’ouvrir.</translation>
    </message>
</context>
<context>
    <name>HelpWindow</name>
    <message>
        <location filename="../../src/platform/HelpWindow.cpp" line="80"/>
        <source> Help</source>
        <translation> – Aide</translation>
    </message>
    <message>
        <location filename="../../src/platform/HelpWindow.cpp" line="105"/>
        <source>&amp;Back</source>
        <translation>&amp;Précédent</translation>
    </message>
    <message>
        <location filename="../../src/platform/HelpWindow.cpp" line="106"/>
        <source>&amp;Forward</source>
        <translation>&amp;Suivant</translation>
    </message>
    <message>
        <location filename="../../src/platform/HelpWindow.cpp" line="107"/>
        <source>&amp;Contents</source>
        <translation>&amp;Sommaire</translation>
    </message>
    <message>
        <location filename="../../src/platform/HelpWindow.cpp" line="128"/>
        <source>&amp;Search:</source>
        <translation>&amp;Rechercher :</translation>
    </message>
    <message>
        <location filename="../../src/platform/HelpWindow.cpp" line="182"/>
        <source>The help file %1 cannot be read.</source>
        <translation>Impossible de lire le fichier d’aide %1.</translation>
    </message>
</context>
<context>
    <name>ParagraphChain</name>
    <message>
        <location filename="../../src/story/ParagraphChain.cpp" line="137"/>
        <source>&lt;&lt;Empty Paragraph&gt;&gt;</source>
        <translation>&lt;&lt;Paragraphe vide&gt;&gt;</translation>
    </message>
</context>
<context>
    <name>ParagraphEditing</name>
    <message>
        <location filename="../../src/editor/ParagraphEditing.cpp" line="38"/>
        <source>The paragraph %1 is no longer in the album.</source>
        <translation>Le paragraphe %1 n&apos;est plus dans l&apos;album.</translation>
    </message>
</context>
<context>
    <name>PhotoData</name>
    <message>
        <location filename="../../src/photodata/PhotoMapping.cpp" line="130"/>
        <source>Taken %1</source>
        <translation>Prise le %1</translation>
    </message>
</context>
<context>
    <name>PhotoDataMenus</name>
    <message>
        <location filename="../../src/photodata/PhotoDataMenus.cpp" line="29"/>
        <source>&amp;Suggest Chapters from Pictures...</source>
        <translation>&amp;Proposer des chapitres d&apos;après les images...</translation>
    </message>
    <message>
        <location filename="../../src/photodata/PhotoDataMenus.cpp" line="39"/>
        <source>Fill C&amp;haracteristics from Photo Data</source>
        <translation>Remplir les caractéristiques d&apos;après les données &amp;photo</translation>
    </message>
    <message>
        <location filename="../../src/photodata/PhotoDataMenus.cpp" line="45"/>
        <source>P&amp;hoto Data...</source>
        <translation>Données p&amp;hoto...</translation>
    </message>
</context>
<context>
    <name>PictureIndex</name>
    <message>
        <location filename="../../src/catalogue/PictureIndex.cpp" line="196"/>
        <source>Do you also want to delete the file %1 ?</source>
        <translation>Voulez-vous aussi supprimer le fichier %1 ?</translation>
    </message>
    <message>
        <location filename="../../src/catalogue/PictureIndex.cpp" line="236"/>
        <source>%1 could not be moved to the trash, so it was not deleted.</source>
        <translation>%1 n&apos;a pas pu être mis à la corbeille ; il n&apos;a donc pas été supprimé.</translation>
    </message>
</context>
<context>
    <name>PictureScreen</name>
    <message>
        <location filename="../../src/reader/PictureScreen.cpp" line="26"/>
        <source>Click to edit image</source>
        <translation>Cliquez pour modifier l&apos;image</translation>
    </message>
</context>
<context>
    <name>PictureSelection</name>
    <message numerus="yes">
        <location filename="../../src/selection/PictureSelection.cpp" line="105"/>
        <source>%n images found</source>
        <translation>
            <numerusform>%n image trouvée</numerusform>
            <numerusform>%n images trouvées</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ReaderLegend</name>
    <message>
        <location filename="../../src/reader/ReaderLegend.cpp" line="20"/>
        <source>Legend</source>
        <translation>Légende</translation>
    </message>
    <message>
        <location filename="../../src/reader/ReaderLegend.cpp" line="35"/>
        <source>Slide show</source>
        <translation>Diaporama</translation>
    </message>
</context>
<context>
    <name>SampleStory</name>
    <message>
        <location filename="../../src/sample/SampleStory.cpp" line="88"/>
        <source>The sample story could not be copied to %1.</source>
        <translation>Impossible de copier l’histoire d’exemple dans %1.</translation>
    </message>
</context>
<context>
    <name>frmAbout</name>
    <message>
        <location filename="../../src/shell/frmAbout.cpp" line="17"/>
        <source>About </source>
        <translation>À propos de </translation>
    </message>
    <message>
        <location filename="../../src/shell/frmAbout.cpp" line="30"/>
        <source>Turns your pictures into an illustrated story and reads it back.</source>
        <translation>Transforme vos images en une histoire illustrée et vous la fait relire.</translation>
    </message>
    <message>
        <location filename="../../src/shell/frmAbout.cpp" line="33"/>
        <source>Lumibook is free software under the GNU General Public License, version 3 or later.</source>
        <translation>Lumibook est un logiciel libre sous licence publique générale GNU, version 3 ou ultérieure.</translation>
    </message>
    <message>
        <location filename="../../src/shell/frmAbout.cpp" line="38"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <location filename="../../src/shell/frmAbout.cpp" line="41"/>
        <source>&amp;System Info...</source>
        <translation>Informations &amp;système…</translation>
    </message>
    <message>
        <location filename="../../src/shell/frmAbout.cpp" line="63"/>
        <source>Version %1.%2.%3</source>
        <translation>Version %1.%2.%3</translation>
    </message>
    <message>
        <location filename="../../src/shell/frmAbout.cpp" line="87"/>
        <source>System Information Is Unavailable At This Time</source>
        <translation>Les informations système ne sont pas disponibles pour le moment</translation>
    </message>
</context>
<context>
    <name>frmCDBuffer</name>
    <message>
        <location filename="../../src/cache/frmCDBuffer.cpp" line="51"/>
        <source>Set CD-ROM Buffer</source>
        <translation>Tampon des CD-ROM</translation>
    </message>
    <message>
        <location filename="../../src/cache/frmCDBuffer.cpp" line="52"/>
        <source>Bufferize CD-ROM pictures</source>
        <translation>Mettre en tampon les images des CD-ROM</translation>
    </message>
    <message>
        <location filename="../../src/cache/frmCDBuffer.cpp" line="54"/>
        <source>Check this option if you want Lumibook to copy on hard disk all pictures shown from CD-ROMS. Lumibook will keep those pictures on the hard disk as long as there is enough free space on it. Using this feature lets you see pictures from different CD-ROMS without having to play disk-jokey.</source>
        <translation>Cochez cette option si vous voulez que Lumibook copie sur le disque dur toutes les images affichées depuis des CD-ROM. Lumibook garde ces images sur le disque dur tant qu’il y reste assez de place. Vous pouvez ainsi voir les images de plusieurs CD-ROM sans jouer les disc-jockeys.</translation>
    </message>
    <message>
        <location filename="../../src/cache/frmCDBuffer.cpp" line="59"/>
        <source>CD-ROM reader is on drive :</source>
        <translation>Le lecteur de CD-ROM est le lecteur :</translation>
    </message>
    <message>
        <location filename="../../src/cache/frmCDBuffer.cpp" line="63"/>
        <source>No CD-ROM or removable drive is mounted</source>
        <translation>Aucun CD-ROM ni lecteur amovible n’est monté</translation>
    </message>
    <message>
        <location filename="../../src/cache/frmCDBuffer.cpp" line="68"/>
        <source>Choose the directory where you want Lumibook to bufferize the files</source>
        <translation>Choisissez le dossier où Lumibook doit mettre les fichiers en tampon</translation>
    </message>
    <message>
        <location filename="../../src/cache/frmCDBuffer.cpp" line="73"/>
        <source>Maximum space to be taken by the buffered files [Mb] : </source>
        <translation>Espace maximal occupé par les fichiers en tampon [Mo] : </translation>
    </message>
    <message>
        <location filename="../../src/cache/frmCDBuffer.cpp" line="75"/>
        <source>(Allow at least 50 Mb for good results)</source>
        <translation>(Prévoyez au moins 50 Mo pour de bons résultats)</translation>
    </message>
    <message>
        <location filename="../../src/cache/frmCDBuffer.cpp" line="79"/>
        <source>Buffered files</source>
        <translation>Fichiers en tampon</translation>
    </message>
    <message>
        <location filename="../../src/cache/frmCDBuffer.cpp" line="80"/>
        <source>New Folder</source>
        <translation>Nouveau dossier</translation>
    </message>
    <message>
        <location filename="../../src/cache/frmCDBuffer.cpp" line="81"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <location filename="../../src/cache/frmCDBuffer.cpp" line="83"/>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <location filename="../../src/cache/frmCDBuffer.cpp" line="139"/>
        <source>The CD-ROM drive set before, %1, is a fixed disk and not an optical or removable drive: it is no longer offered, and OK forgets it.</source>
        <translation>Le lecteur de CD-ROM choisi auparavant, %1, est un disque fixe et non un lecteur optique ou amovible : il n’est plus proposé, et OK l’oublie.</translation>
    </message>
    <message>
        <location filename="../../src/cache/frmCDBuffer.cpp" line="183"/>
        <source>Please enter new folder name</source>
        <translation>Veuillez saisir le nom du nouveau dossier</translation>
    </message>
    <message>
        <location filename="../../src/cache/frmCDBuffer.cpp" line="211"/>
        <source>Please give the maximum space as a whole number of Mb from 1 to 32767</source>
        <translation>Veuillez indiquer l’espace maximal en nombre entier de Mo, de 1 à 32767</translation>
    </message>
</context>
<context>
    <name>frmEditImage</name>
    <message>
        <location filename="../../src/catalogue/frmEditImage.cpp" line="32"/>
        <source>Edit and Index Picture</source>
        <translation>Modifier et indexer l&apos;image</translation>
    </message>
    <message>
        <location filename="../../src/catalogue/frmEditImage.cpp" line="42"/>
        <source>Photo data</source>
        <translation>Données photo</translation>
    </message>
    <message>
        <location filename="../../src/catalogue/frmEditImage.cpp" line="43"/>
        <source>Fill from &amp;Photo Data</source>
        <translation>Remplir d&apos;après les données &amp;photo</translation>
    </message>
    <message>
        <location filename="../../src/catalogue/frmEditImage.cpp" line="44"/>
        <source>Fill the characteristics not yet chosen from the photograph&apos;s own data</source>
        <translation>Remplit les caractéristiques pas encore choisies d&apos;après les données propres de la photo</translation>
    </message>
    <message>
        <location filename="../../src/catalogue/frmEditImage.cpp" line="45"/>
        <source>Legend</source>
        <translation>Légende</translation>
    </message>
    <message>
        <location filename="../../src/catalogue/frmEditImage.cpp" line="49"/>
        <source>Type here the legend of the picture</source>
        <translation>Saisissez ici la légende de l&apos;image</translation>
    </message>
    <message>
        <location filename="../../src/catalogue/frmEditImage.cpp" line="56"/>
        <source>Choose or add value to the indexes on the right</source>
        <translation>Choisissez ou ajoutez une valeur aux index de droite</translation>
    </message>
    <message>
        <location filename="../../src/catalogue/frmEditImage.cpp" line="75"/>
        <location filename="../../src/catalogue/frmEditImage.cpp" line="241"/>
        <source>Characteristic %1</source>
        <translation>Caractéristique %1</translation>
    </message>
    <message>
        <location filename="../../src/catalogue/frmEditImage.cpp" line="79"/>
        <source>Delete Picture</source>
        <translation>Supprimer l&apos;image</translation>
    </message>
    <message>
        <location filename="../../src/catalogue/frmEditImage.cpp" line="79"/>
        <source>Click to delete the current picture</source>
        <translation>Cliquez pour supprimer l&apos;image affichée</translation>
    </message>
    <message>
        <location filename="../../src/catalogue/frmEditImage.cpp" line="80"/>
        <source>Next Picture</source>
        <translation>Image suivante</translation>
    </message>
    <message>
        <location filename="../../src/catalogue/frmEditImage.cpp" line="80"/>
        <source>Edit next image in selection</source>
        <translation>Modifier l&apos;image suivante de la sélection</translation>
    </message>
    <message>
        <location filename="../../src/catalogue/frmEditImage.cpp" line="82"/>
        <source>Edit &amp;Tables</source>
        <translation>Modifier les &amp;tables</translation>
    </message>
    <message>
        <location filename="../../src/catalogue/frmEditImage.cpp" line="82"/>
        <source>Click to add values to the characteristics</source>
        <translation>Cliquez pour ajouter des valeurs aux caractéristiques</translation>
    </message>
    <message>
        <location filename="../../src/catalogue/frmEditImage.cpp" line="83"/>
        <source>Exit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <location filename="../../src/catalogue/frmEditImage.cpp" line="298"/>
        <source>%1  (%2k)</source>
        <translation>%1  (%2 Ko)</translation>
    </message>
</context>
<context>
    <name>frmEditLabels</name>
    <message>
        <location filename="../../src/catalogue/frmEditLabels.cpp" line="16"/>
        <source>Edit Labels</source>
        <translation>Modifier les libellés</translation>
    </message>
    <message>
        <location filename="../../src/catalogue/frmEditLabels.cpp" line="18"/>
        <source>Row</source>
        <translation>Ligne</translation>
    </message>
    <message>
        <location filename="../../src/catalogue/frmEditLabels.cpp" line="20"/>
        <source>Column %1</source>
        <translation>Colonne %1</translation>
    </message>
    <message>
        <location filename="../../src/catalogue/frmEditLabels.cpp" line="26"/>
        <source>Row %1</source>
        <translation>Ligne %1</translation>
    </message>
    <message>
        <location filename="../../src/catalogue/frmEditLabels.cpp" line="32"/>
        <source>Row %1, column %2</source>
        <translation>Ligne %1, colonne %2</translation>
    </message>
    <message>
        <location filename="../../src/catalogue/frmEditLabels.cpp" line="35"/>
        <source>Exit</source>
        <translation>Quitter</translation>
    </message>
</context>
<context>
    <name>frmEditParagraph</name>
    <message>
        <location filename="../../src/editor/frmEditParagraph.cpp" line="42"/>
        <source>Click to select filter</source>
        <translation>Cliquez pour choisir le filtre</translation>
    </message>
    <message>
        <location filename="../../src/editor/frmEditParagraph.cpp" line="74"/>
        <source>Edit Paragraph</source>
        <translation>Modifier le paragraphe</translation>
    </message>
    <message>
        <location filename="../../src/editor/frmEditParagraph.cpp" line="91"/>
        <source>Paragraph Text</source>
        <translation>Texte du paragraphe</translation>
    </message>
    <message>
        <location filename="../../src/editor/frmEditParagraph.cpp" line="93"/>
        <source>Click to edit paragraph text</source>
        <translation>Cliquez pour modifier le texte du paragraphe</translation>
    </message>
    <message>
        <location filename="../../src/editor/frmEditParagraph.cpp" line="96"/>
        <source>Paragraph Text, as the reader shows it</source>
        <translation>Texte du paragraphe, tel que le lecteur l&apos;affiche</translation>
    </message>
    <message>
        <location filename="../../src/editor/frmEditParagraph.cpp" line="116"/>
        <source>Click to add or remove filter value</source>
        <translation>Cliquez pour ajouter ou retirer une valeur de filtre</translation>
    </message>
    <message>
        <location filename="../../src/editor/frmEditParagraph.cpp" line="118"/>
        <source>Filter values</source>
        <translation>Valeurs du filtre</translation>
    </message>
    <message>
        <location filename="../../src/editor/frmEditParagraph.cpp" line="123"/>
        <source>Click to edit image</source>
        <translation>Cliquez pour modifier l&apos;image</translation>
    </message>
    <message>
        <location filename="../../src/editor/frmEditParagraph.cpp" line="131"/>
        <source>Link Picture to Paragraph</source>
        <translation>Lier l&apos;image au paragraphe</translation>
    </message>
    <message>
        <location filename="../../src/editor/frmEditParagraph.cpp" line="136"/>
        <source>Insert Characteristic</source>
        <translation>Insérer une caractéristique</translation>
    </message>
    <message>
        <location filename="../../src/editor/frmEditParagraph.cpp" line="136"/>
        <source>Insert characteristic name into the paragraph text</source>
        <translation>Insère le nom d&apos;une caractéristique dans le texte du paragraphe</translation>
    </message>
    <message>
        <location filename="../../src/editor/frmEditParagraph.cpp" line="139"/>
        <source>Click on characteristic to insert it</source>
        <translation>Cliquez sur une caractéristique pour l&apos;insérer</translation>
    </message>
    <message>
        <location filename="../../src/editor/frmEditParagraph.cpp" line="140"/>
        <source>Characteristics</source>
        <translation>Caractéristiques</translation>
    </message>
    <message>
        <location filename="../../src/editor/frmEditParagraph.cpp" line="142"/>
        <source>Cancel Insert</source>
        <translation>Annuler l&apos;insertion</translation>
    </message>
    <message>
        <location filename="../../src/editor/frmEditParagraph.cpp" line="149"/>
        <source>Preview</source>
        <translation>Aperçu</translation>
    </message>
    <message>
        <location filename="../../src/editor/frmEditParagraph.cpp" line="149"/>
        <source>Select and preview pictures associated to this paragraph</source>
        <translation>Sélectionne et affiche un aperçu des images associées à ce paragraphe</translation>
    </message>
    <message>
        <location filename="../../src/editor/frmEditParagraph.cpp" line="150"/>
        <source>Next Picture</source>
        <translation>Image suivante</translation>
    </message>
    <message>
        <location filename="../../src/editor/frmEditParagraph.cpp" line="150"/>
        <source>Show next image</source>
        <translation>Afficher l&apos;image suivante</translation>
    </message>
    <message>
        <location filename="../../src/editor/frmEditParagraph.cpp" line="153"/>
        <source>Create Next</source>
        <translation>Créer la suite</translation>
    </message>
    <message>
        <location filename="../../src/editor/frmEditParagraph.cpp" line="153"/>
        <source>Create a new paragraph after the current one</source>
        <translation>Crée un nouveau paragraphe après le paragraphe courant</translation>
    </message>
    <message>
        <location filename="../../src/editor/frmEditParagraph.cpp" line="154"/>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <location filename="../../src/editor/frmEditParagraph.cpp" line="155"/>
        <source>First</source>
        <translation>Premier</translation>
    </message>
    <message>
        <location filename="../../src/editor/frmEditParagraph.cpp" line="155"/>
        <source>Go to first paragraph of chapter</source>
        <translation>Aller au premier paragraphe du chapitre</translation>
    </message>
    <message>
        <location filename="../../src/editor/frmEditParagraph.cpp" line="156"/>
        <source>Previous</source>
        <translation>Précédent</translation>
    </message>
    <message>
        <location filename="../../src/editor/frmEditParagraph.cpp" line="156"/>
        <source>Go to previous paragraph</source>
        <translation>Aller au paragraphe précédent</translation>
    </message>
    <message>
        <location filename="../../src/editor/frmEditParagraph.cpp" line="157"/>
        <source>Next</source>
        <translation>Suivant</translation>
    </message>
    <message>
        <location filename="../../src/editor/frmEditParagraph.cpp" line="157"/>
        <source>Go to next paragraph</source>
        <translation>Aller au paragraphe suivant</translation>
    </message>
    <message>
        <location filename="../../src/editor/frmEditParagraph.cpp" line="158"/>
        <source>Last</source>
        <translation>Dernier</translation>
    </message>
    <message>
        <location filename="../../src/editor/frmEditParagraph.cpp" line="158"/>
        <source>Go to last paragraph of chapter</source>
        <translation>Aller au dernier paragraphe du chapitre</translation>
    </message>
    <message>
        <location filename="../../src/editor/frmEditParagraph.cpp" line="159"/>
        <source>Organize</source>
        <translation>Organiser</translation>
    </message>
    <message>
        <location filename="../../src/editor/frmEditParagraph.cpp" line="160"/>
        <source>Exit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <location filename="../../src/editor/frmEditParagraph.cpp" line="419"/>
        <location filename="../../src/editor/frmEditParagraph.cpp" line="493"/>
        <source>Characteristic %1</source>
        <translation>Caractéristique %1</translation>
    </message>
    <message>
        <location filename="../../src/editor/frmEditParagraph.cpp" line="438"/>
        <source>&quot;%1&quot; and &quot;%2&quot; also match the other way round: a picture that &quot;!&quot; leaves out in one of them still shows when the other does not hold the value.</source>
        <translation>« %1 » et « %2 » correspondent aussi dans l&apos;autre sens : une image que « ! » exclut dans l&apos;un reste affichée si l&apos;autre ne contient pas la valeur.</translation>
    </message>
    <message>
        <location filename="../../src/editor/frmEditParagraph.cpp" line="493"/>
        <source>Filter values of %1</source>
        <translation>Valeurs du filtre de %1</translation>
    </message>
    <message>
        <location filename="../../src/editor/frmEditParagraph.cpp" line="610"/>
        <source>The paragraph %1 is no longer in the album.</source>
        <translation>Le paragraphe %1 n&apos;est plus dans l&apos;album.</translation>
    </message>
    <message>
        <location filename="../../src/editor/frmEditParagraph.cpp" line="617"/>
        <source>Lumibook stopped while this paragraph was being written. Do you want back what was typed after it was last saved ?</source>
        <translation>Lumibook s&apos;est arrêté pendant l&apos;écriture de ce paragraphe. Voulez-vous récupérer ce qui a été saisi après le dernier enregistrement ?</translation>
    </message>
    <message>
        <location filename="../../src/editor/frmEditParagraph.cpp" line="634"/>
        <source>Edit Paragraph from Chapter &apos;%1&apos;</source>
        <translation>Modifier un paragraphe du chapitre « %1 »</translation>
    </message>
    <message numerus="yes">
        <location filename="../../src/editor/frmEditParagraph.cpp" line="745"/>
        <source>%n images left</source>
        <translation>
            <numerusform>%n image restante</numerusform>
            <numerusform>%n images restantes</numerusform>
        </translation>
    </message>
    <message>
        <location filename="../../src/editor/frmEditParagraph.cpp" line="858"/>
        <source>Are you sure you want to DELETE current paragraph ?</source>
        <translation>Voulez-vous vraiment SUPPRIMER le paragraphe courant ?</translation>
    </message>
</context>
<context>
    <name>frmEditTables</name>
    <message>
        <location filename="../../src/catalogue/frmEditTables.cpp" line="25"/>
        <source>Click to select table to edit</source>
        <translation>Cliquez pour choisir la table à modifier</translation>
    </message>
    <message>
        <location filename="../../src/catalogue/frmEditTables.cpp" line="29"/>
        <source>Characteristics must begin with a letter or a figure</source>
        <translation>Les caractéristiques doivent commencer par une lettre ou un chiffre</translation>
    </message>
    <message>
        <location filename="../../src/catalogue/frmEditTables.cpp" line="66"/>
        <source>Choose the table you want to update</source>
        <translation>Choisissez la table à mettre à jour</translation>
    </message>
    <message>
        <location filename="../../src/catalogue/frmEditTables.cpp" line="82"/>
        <source>Edit Tables</source>
        <translation>Modifier les tables</translation>
    </message>
    <message>
        <location filename="../../src/catalogue/frmEditTables.cpp" line="91"/>
        <source>Column %1</source>
        <translation>Colonne %1</translation>
    </message>
    <message>
        <location filename="../../src/catalogue/frmEditTables.cpp" line="92"/>
        <source>Characteristic%1</source>
        <translation>Caractéristique%1</translation>
    </message>
    <message>
        <location filename="../../src/catalogue/frmEditTables.cpp" line="97"/>
        <source>Values</source>
        <translation>Valeurs</translation>
    </message>
    <message>
        <location filename="../../src/catalogue/frmEditTables.cpp" line="99"/>
        <source>Add New</source>
        <translation>Ajouter</translation>
    </message>
    <message>
        <location filename="../../src/catalogue/frmEditTables.cpp" line="99"/>
        <source>Add a new value to the table</source>
        <translation>Ajoute une nouvelle valeur à la table</translation>
    </message>
    <message>
        <location filename="../../src/catalogue/frmEditTables.cpp" line="100"/>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <location filename="../../src/catalogue/frmEditTables.cpp" line="100"/>
        <source>Delete the selected value from the table</source>
        <translation>Supprime de la table la valeur sélectionnée</translation>
    </message>
    <message>
        <location filename="../../src/catalogue/frmEditTables.cpp" line="101"/>
        <source>Edit</source>
        <translation>Modifier</translation>
    </message>
    <message>
        <location filename="../../src/catalogue/frmEditTables.cpp" line="101"/>
        <source>Edit the selected value</source>
        <translation>Modifie la valeur sélectionnée</translation>
    </message>
    <message>
        <location filename="../../src/catalogue/frmEditTables.cpp" line="102"/>
        <source>Edit Labels</source>
        <translation>Modifier les libellés</translation>
    </message>
    <message>
        <location filename="../../src/catalogue/frmEditTables.cpp" line="102"/>
        <source>Edit the filter labels</source>
        <translation>Modifie les libellés des filtres</translation>
    </message>
    <message>
        <location filename="../../src/catalogue/frmEditTables.cpp" line="103"/>
        <source>Exit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <location filename="../../src/catalogue/frmEditTables.cpp" line="223"/>
        <source>Please Enter Parameter&apos;s Name</source>
        <translation>Saisissez le nom du paramètre</translation>
    </message>
    <message>
        <location filename="../../src/catalogue/frmEditTables.cpp" line="236"/>
        <source>Sorry, you can&apos;t delete the special markers</source>
        <translation>Désolé, les marqueurs spéciaux ne peuvent pas être supprimés</translation>
    </message>
    <message>
        <location filename="../../src/catalogue/frmEditTables.cpp" line="249"/>
        <source>Sorry, you can&apos;t modify the special markers</source>
        <translation>Désolé, les marqueurs spéciaux ne peuvent pas être modifiés</translation>
    </message>
    <message>
        <location filename="../../src/catalogue/frmEditTables.cpp" line="253"/>
        <source>Replace all occurrences of %1 by :</source>
        <translation>Remplacer toutes les occurrences de %1 par :</translation>
    </message>
</context>
<context>
    <name>frmExportStory</name>
    <message>
        <location filename="../../src/export/frmExportStory.cpp" line="47"/>
        <source>... and %1 more</source>
        <translation>… et %1 de plus</translation>
    </message>
    <message>
        <location filename="../../src/export/frmExportStory.cpp" line="49"/>
        <source>

These pictures could not be read and were left out:
</source>
        <translation>

Ces images n’ont pas pu être lues et ont été laissées de côté :
</translation>
    </message>
    <message>
        <location filename="../../src/export/frmExportStory.cpp" line="60"/>
        <source>Export Story</source>
        <translation>Exporter l’histoire</translation>
    </message>
    <message>
        <location filename="../../src/export/frmExportStory.cpp" line="60"/>
        <source>Export Chapter</source>
        <translation>Exporter le chapitre</translation>
    </message>
    <message>
        <location filename="../../src/export/frmExportStory.cpp" line="61"/>
        <source>The story of the album &apos;%1&apos;</source>
        <translation>L’histoire de l’album « %1 »</translation>
    </message>
    <message>
        <location filename="../../src/export/frmExportStory.cpp" line="62"/>
        <source>The chapter &apos;%1&apos;</source>
        <translation>Le chapitre « %1 »</translation>
    </message>
    <message>
        <location filename="../../src/export/frmExportStory.cpp" line="63"/>
        <source> will be written as a book that opens in any web browser.</source>
        <translation> sera écrit sous la forme d’un livre qui s’ouvre dans n’importe quel navigateur web.</translation>
    </message>
    <message>
        <location filename="../../src/export/frmExportStory.cpp" line="66"/>
        <source>Size of the pictures (longest side):</source>
        <translation>Taille des images (plus grand côté) :</translation>
    </message>
    <message>
        <location filename="../../src/export/frmExportStory.cpp" line="71"/>
        <source>%1 pixels</source>
        <translation>%1 pixels</translation>
    </message>
    <message>
        <location filename="../../src/export/frmExportStory.cpp" line="73"/>
        <source>Original size</source>
        <translation>Taille d’origine</translation>
    </message>
    <message>
        <location filename="../../src/export/frmExportStory.cpp" line="76"/>
        <source>Export...</source>
        <translation>Exporter…</translation>
    </message>
    <message>
        <location filename="../../src/export/frmExportStory.cpp" line="79"/>
        <location filename="../../src/export/frmExportStory.cpp" line="122"/>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <location filename="../../src/export/frmExportStory.cpp" line="100"/>
        <source>Choose an empty folder for the book</source>
        <translation>Choisissez un dossier vide pour le livre</translation>
    </message>
    <message>
        <location filename="../../src/export/frmExportStory.cpp" line="121"/>
        <source>Choosing the pictures</source>
        <translation>Choix des images</translation>
    </message>
    <message>
        <location filename="../../src/export/frmExportStory.cpp" line="129"/>
        <source>Choosing the pictures of paragraph %1 of %2</source>
        <translation>Choix des images du paragraphe %1 sur %2</translation>
    </message>
    <message>
        <location filename="../../src/export/frmExportStory.cpp" line="134"/>
        <source>%1 of %2 pictures</source>
        <translation>%1 images sur %2</translation>
    </message>
    <message>
        <location filename="../../src/export/frmExportStory.cpp" line="158"/>
        <source>The book is written in %1.</source>
        <translation>Le livre est écrit dans %1.</translation>
    </message>
    <message>
        <location filename="../../src/export/frmExportStory.cpp" line="159"/>
        <source>

Do you want to open it in your web browser ?</source>
        <translation>

Voulez-vous l’ouvrir dans votre navigateur web ?</translation>
    </message>
</context>
<context>
    <name>frmFillPhotoData</name>
    <message>
        <location filename="../../src/photodata/frmFillPhotoData.cpp" line="22"/>
        <source>Fill Characteristics from Photo Data</source>
        <translation>Remplir les caractéristiques d&apos;après les données photo</translation>
    </message>
    <message>
        <location filename="../../src/photodata/frmFillPhotoData.cpp" line="23"/>
        <source>The pictures of the &amp;folder:</source>
        <translation>Les images du &amp;dossier :</translation>
    </message>
    <message>
        <location filename="../../src/photodata/frmFillPhotoData.cpp" line="27"/>
        <source>Folder</source>
        <translation>Dossier</translation>
    </message>
    <message>
        <location filename="../../src/photodata/frmFillPhotoData.cpp" line="28"/>
        <source>&amp;All the pictures of the album</source>
        <translation>&amp;Toutes les images de l&apos;album</translation>
    </message>
    <message>
        <location filename="../../src/photodata/frmFillPhotoData.cpp" line="32"/>
        <source>Progress</source>
        <translation>Progression</translation>
    </message>
    <message>
        <location filename="../../src/photodata/frmFillPhotoData.cpp" line="34"/>
        <source>Only the characteristics not yet chosen are filled.</source>
        <translation>Seules les caractéristiques pas encore choisies sont remplies.</translation>
    </message>
    <message>
        <location filename="../../src/photodata/frmFillPhotoData.cpp" line="36"/>
        <source>F&amp;ill</source>
        <translation>&amp;Remplir</translation>
    </message>
    <message>
        <location filename="../../src/photodata/frmFillPhotoData.cpp" line="39"/>
        <source>&amp;Cancel</source>
        <translation>&amp;Annuler</translation>
    </message>
    <message numerus="yes">
        <location filename="../../src/photodata/frmFillPhotoData.cpp" line="77"/>
        <source>Reading the photo data of %n picture(s)...</source>
        <translation>
            <numerusform>Lecture des données photo de %n image...</numerusform>
            <numerusform>Lecture des données photo de %n images...</numerusform>
        </translation>
    </message>
    <message>
        <location filename="../../src/photodata/frmFillPhotoData.cpp" line="90"/>
        <source>Cancelled: </source>
        <translation>Annulé : </translation>
    </message>
    <message numerus="yes">
        <location filename="../../src/photodata/frmFillPhotoData.cpp" line="90"/>
        <source>%n picture(s) filled.</source>
        <translation>
            <numerusform>%n image remplie.</numerusform>
            <numerusform>%n images remplies.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>frmFullScreen</name>
    <message>
        <location filename="../../src/reader/frmFullScreen.cpp" line="87"/>
        <source>Click to index picture</source>
        <translation>Cliquez pour indexer l&apos;image</translation>
    </message>
</context>
<context>
    <name>frmLoadFiles</name>
    <message>
        <location filename="../../src/catalogue/frmLoadFiles.cpp" line="48"/>
        <source>Load Picture Files</source>
        <translation>Charger des fichiers d&apos;images</translation>
    </message>
    <message>
        <location filename="../../src/catalogue/frmLoadFiles.cpp" line="51"/>
        <source>Choose the directory containing the pictures to load</source>
        <translation>Choisissez le dossier contenant les images à charger</translation>
    </message>
    <message>
        <location filename="../../src/catalogue/frmLoadFiles.cpp" line="57"/>
        <source>Indicates here the picture file types you want to load</source>
        <translation>Indiquez ici les types de fichiers d&apos;images à charger</translation>
    </message>
    <message>
        <location filename="../../src/catalogue/frmLoadFiles.cpp" line="58"/>
        <source>Picture file types</source>
        <translation>Types de fichiers d&apos;images</translation>
    </message>
    <message>
        <location filename="../../src/catalogue/frmLoadFiles.cpp" line="59"/>
        <source>Include &amp;subfolders</source>
        <translation>Inclure les &amp;sous-dossiers</translation>
    </message>
    <message>
        <location filename="../../src/catalogue/frmLoadFiles.cpp" line="60"/>
        <source>Load the pictures of every folder below the chosen one as well</source>
        <translation>Charge aussi les images de tous les dossiers situés sous celui choisi</translation>
    </message>
    <message>
        <location filename="../../src/catalogue/frmLoadFiles.cpp" line="61"/>
        <source>Include subfolders</source>
        <translation>Inclure les sous-dossiers</translation>
    </message>
    <message>
        <location filename="../../src/catalogue/frmLoadFiles.cpp" line="63"/>
        <source>Feedback</source>
        <translation>Compte rendu</translation>
    </message>
    <message>
        <location filename="../../src/catalogue/frmLoadFiles.cpp" line="66"/>
        <source>Load Pictures</source>
        <translation>Charger les images</translation>
    </message>
    <message>
        <location filename="../../src/catalogue/frmLoadFiles.cpp" line="66"/>
        <source>Load the selected pictures in the database</source>
        <translation>Charge les images sélectionnées dans la base de données</translation>
    </message>
    <message>
        <location filename="../../src/catalogue/frmLoadFiles.cpp" line="67"/>
        <location filename="../../src/catalogue/frmLoadFiles.cpp" line="277"/>
        <source>Exit</source>
        <translation>Quitter</translation>
    </message>
    <message numerus="yes">
        <location filename="../../src/catalogue/frmLoadFiles.cpp" line="91"/>
        <source>%n picture(s) selected</source>
        <translation>
            <numerusform>%n image sélectionnée</numerusform>
            <numerusform>%n images sélectionnées</numerusform>
        </translation>
    </message>
    <message>
        <location filename="../../src/catalogue/frmLoadFiles.cpp" line="222"/>
        <location filename="../../src/catalogue/frmLoadFiles.cpp" line="224"/>
        <source>Reading folders...</source>
        <translation>Lecture des dossiers...</translation>
    </message>
    <message>
        <location filename="../../src/catalogue/frmLoadFiles.cpp" line="235"/>
        <source>Loading pictures...</source>
        <translation>Chargement des images...</translation>
    </message>
    <message>
        <location filename="../../src/catalogue/frmLoadFiles.cpp" line="246"/>
        <source>Loading pictures... %1 of %2</source>
        <translation>Chargement des images... %1 sur %2</translation>
    </message>
    <message numerus="yes">
        <location filename="../../src/catalogue/frmLoadFiles.cpp" line="260"/>
        <source>%n new picture(s) loaded</source>
        <translation>
            <numerusform>%n nouvelle image chargée</numerusform>
            <numerusform>%n nouvelles images chargées</numerusform>
        </translation>
    </message>
    <message>
        <location filename="../../src/catalogue/frmLoadFiles.cpp" line="261"/>
        <source> (cancelled: the rest was not loaded)</source>
        <translation> (annulé : le reste n&apos;a pas été chargé)</translation>
    </message>
    <message>
        <location filename="../../src/catalogue/frmLoadFiles.cpp" line="277"/>
        <source>&amp;Cancel</source>
        <translation>&amp;Annuler</translation>
    </message>
</context>
<context>
    <name>frmFind</name>
    <message>
        <source>Find</source>
        <translation>Rechercher</translation>
    </message>
    <message>
        <source>&amp;Find:</source>
        <translation>&amp;Rechercher :</translation>
    </message>
    <message>
        <source>Words to find</source>
        <translation>Mots à rechercher</translation>
    </message>
    <message>
        <source>Chapters, paragraphs, legends, file names, values</source>
        <translation>Chapitres, paragraphes, légendes, noms de fichiers, valeurs</translation>
    </message>
    <message>
        <source>&amp;Results:</source>
        <translation>R&amp;ésultats :</translation>
    </message>
    <message>
        <source>What was found</source>
        <translation>Ce qui a été trouvé</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Fermer</translation>
    </message>
    <message>
        <source>Chapters</source>
        <translation>Chapitres</translation>
    </message>
    <message>
        <source>Paragraphs</source>
        <translation>Paragraphes</translation>
    </message>
    <message>
        <source>Pictures</source>
        <translation>Images</translation>
    </message>
    <message>
        <source>Nothing found.</source>
        <translation>Rien n’a été trouvé.</translation>
    </message>
    <message numerus="yes">
        <source>%n found.</source>
        <translation>
            <numerusform>%n trouvé.</numerusform>
            <numerusform>%n trouvés.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>frmOpenChapter</name>
    <message>
        <location filename="../../src/shell/frmOpenChapter.cpp" line="136"/>
        <source>Choose the chapter you want to read</source>
        <translation>Choisissez le chapitre que vous voulez lire</translation>
    </message>
    <message>
        <location filename="../../src/shell/frmOpenChapter.cpp" line="142"/>
        <source>Create Album</source>
        <translation>Créer un album</translation>
    </message>
    <message>
        <location filename="../../src/shell/frmOpenChapter.cpp" line="142"/>
        <source>Click to create a new photo-album</source>
        <translation>Cliquez pour créer un nouvel album photo</translation>
    </message>
    <message>
        <location filename="../../src/shell/frmOpenChapter.cpp" line="143"/>
        <location filename="../../src/shell/frmOpenChapter.cpp" line="552"/>
        <source>Open Album</source>
        <translation>Ouvrir un album</translation>
    </message>
    <message>
        <location filename="../../src/shell/frmOpenChapter.cpp" line="143"/>
        <source>Click to open a photo-album</source>
        <translation>Cliquez pour ouvrir un album photo</translation>
    </message>
    <message>
        <location filename="../../src/shell/frmOpenChapter.cpp" line="144"/>
        <source>Index Pictures</source>
        <translation>Indexer les images</translation>
    </message>
    <message>
        <location filename="../../src/shell/frmOpenChapter.cpp" line="144"/>
        <source>Click to index the pictures</source>
        <translation>Cliquez pour indexer les images</translation>
    </message>
    <message>
        <location filename="../../src/shell/frmOpenChapter.cpp" line="145"/>
        <source>Load Pictures</source>
        <translation>Charger des images</translation>
    </message>
    <message>
        <location filename="../../src/shell/frmOpenChapter.cpp" line="145"/>
        <source>Click to glue new pictures into your album</source>
        <translation>Cliquez pour coller de nouvelles images dans votre album</translation>
    </message>
    <message>
        <location filename="../../src/shell/frmOpenChapter.cpp" line="146"/>
        <source>MoveDown</source>
        <translation>Descendre</translation>
    </message>
    <message>
        <location filename="../../src/shell/frmOpenChapter.cpp" line="146"/>
        <source>Click to move selected chapter one line down</source>
        <translation>Cliquez pour descendre d’une ligne le chapitre sélectionné</translation>
    </message>
    <message>
        <location filename="../../src/shell/frmOpenChapter.cpp" line="147"/>
        <source>MoveUp</source>
        <translation>Monter</translation>
    </message>
    <message>
        <location filename="../../src/shell/frmOpenChapter.cpp" line="147"/>
        <source>Click to move selected chapter one line up</source>
        <translation>Cliquez pour monter d’une ligne le chapitre sélectionné</translation>
    </message>
    <message>
        <location filename="../../src/shell/frmOpenChapter.cpp" line="148"/>
        <source>Exit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <location filename="../../src/shell/frmOpenChapter.cpp" line="150"/>
        <source>  Create New         Chapter</source>
        <translation>  Créer un nouveau         chapitre</translation>
    </message>
    <message>
        <location filename="../../src/shell/frmOpenChapter.cpp" line="150"/>
        <source>Click to create a new chapter</source>
        <translation>Cliquez pour créer un nouveau chapitre</translation>
    </message>
    <message>
        <location filename="../../src/shell/frmOpenChapter.cpp" line="152"/>
        <source>Read Chapter</source>
        <translation>Lire le chapitre</translation>
    </message>
    <message>
        <location filename="../../src/shell/frmOpenChapter.cpp" line="152"/>
        <source>Click to read selected chapter</source>
        <translation>Cliquez pour lire le chapitre sélectionné</translation>
    </message>
    <message>
        <source>&amp;Find...</source>
        <translation>Rec&amp;hercher…</translation>
    </message>
    <message>
        <source>Click to find words in the chapters, paragraphs and pictures</source>
        <translation>Cliquez pour rechercher des mots dans les chapitres, les paragraphes et les images</translation>
    </message>
    <message>
        <source>the search looks through an album.</source>
        <translation>la recherche parcourt un album.</translation>
    </message>
    <message>
        <location filename="../../src/shell/frmOpenChapter.cpp" line="156"/>
        <source>Double click to read chapter</source>
        <translation>Double-cliquez pour lire le chapitre</translation>
    </message>
    <message>
        <location filename="../../src/shell/frmOpenChapter.cpp" line="157"/>
        <source>Chapters</source>
        <translation>Chapitres</translation>
    </message>
    <message>
        <location filename="../../src/shell/frmOpenChapter.cpp" line="162"/>
        <source>Please first OPEN or CREATE an Album</source>
        <translation>Veuillez d’abord OUVRIR ou CRÉER un album</translation>
    </message>
    <message>
        <location filename="../../src/shell/frmOpenChapter.cpp" line="261"/>
        <source>&amp;Album</source>
        <translation>&amp;Album</translation>
    </message>
    <message>
        <location filename="../../src/shell/frmOpenChapter.cpp" line="262"/>
        <source>&amp;Open Album</source>
        <translation>&amp;Ouvrir un album</translation>
    </message>
    <message>
        <location filename="../../src/shell/frmOpenChapter.cpp" line="263"/>
        <source>Create &amp;New Album</source>
        <translation>Créer un &amp;nouvel album</translation>
    </message>
    <message>
        <location filename="../../src/shell/frmOpenChapter.cpp" line="264"/>
        <source>&amp;Recent Albums</source>
        <translation>Albums &amp;récents</translation>
    </message>
    <message>
        <location filename="../../src/shell/frmOpenChapter.cpp" line="270"/>
        <source>&amp;Export Story...</source>
        <translation>&amp;Exporter l’histoire…</translation>
    </message>
    <message>
        <location filename="../../src/shell/frmOpenChapter.cpp" line="272"/>
        <source>E&amp;xit (ESC)</source>
        <translation>&amp;Quitter (Échap)</translation>
    </message>
    <message>
        <location filename="../../src/shell/frmOpenChapter.cpp" line="273"/>
        <source>&amp;Chapter</source>
        <translation>&amp;Chapitre</translation>
    </message>
    <message>
        <location filename="../../src/shell/frmOpenChapter.cpp" line="274"/>
        <source>&amp;Read Chapter</source>
        <translation>&amp;Lire le chapitre</translation>
    </message>
    <message>
        <location filename="../../src/shell/frmOpenChapter.cpp" line="275"/>
        <source>&amp;Create New Chapter</source>
        <translation>&amp;Créer un nouveau chapitre</translation>
    </message>
    <message>
        <location filename="../../src/shell/frmOpenChapter.cpp" line="276"/>
        <source>Re&amp;name Chapter</source>
        <translation>Re&amp;nommer le chapitre</translation>
    </message>
    <message>
        <location filename="../../src/shell/frmOpenChapter.cpp" line="277"/>
        <source>&amp;Delete Chapter</source>
        <translation>Supp&amp;rimer le chapitre</translation>
    </message>
    <message>
        <location filename="../../src/shell/frmOpenChapter.cpp" line="279"/>
        <source>&amp;Export Chapter...</source>
        <translation>&amp;Exporter le chapitre…</translation>
    </message>
    <message>
        <location filename="../../src/shell/frmOpenChapter.cpp" line="280"/>
        <source>&amp;Pictures</source>
        <translation>&amp;Images</translation>
    </message>
    <message>
        <location filename="../../src/shell/frmOpenChapter.cpp" line="281"/>
        <source>&amp;Load Picture Files in Album</source>
        <translation>&amp;Charger des fichiers d’images dans l’album</translation>
    </message>
    <message>
        <location filename="../../src/shell/frmOpenChapter.cpp" line="282"/>
        <source>&amp;Reload Moved Pictures</source>
        <translation>&amp;Recharger les images déplacées</translation>
    </message>
    <message>
        <location filename="../../src/shell/frmOpenChapter.cpp" line="284"/>
        <source>&amp;Index Undefined Pictures</source>
        <translation>&amp;Indexer les images non définies</translation>
    </message>
    <message>
        <location filename="../../src/shell/frmOpenChapter.cpp" line="285"/>
        <source>Index &amp;Undefined Pictures from Folder</source>
        <translation>Indexer les images non définies d’un &amp;dossier</translation>
    </message>
    <message>
        <location filename="../../src/shell/frmOpenChapter.cpp" line="287"/>
        <source>&amp;Display Pictures at Random</source>
        <translation>&amp;Afficher des images au hasard</translation>
    </message>
    <message>
        <location filename="../../src/shell/frmOpenChapter.cpp" line="288"/>
        <source>Display Pictures &amp;from Folder</source>
        <translation>Afficher les images d’un d&amp;ossier</translation>
    </message>
    <message>
        <location filename="../../src/shell/frmOpenChapter.cpp" line="289"/>
        <source>&amp;Tools</source>
        <translation>&amp;Outils</translation>
    </message>
    <message>
        <location filename="../../src/shell/frmOpenChapter.cpp" line="290"/>
        <source>Set &amp;CD-ROM Buffer</source>
        <translation>&amp;Tampon des CD-ROM</translation>
    </message>
    <message>
        <location filename="../../src/shell/frmOpenChapter.cpp" line="291"/>
        <source>Set &amp;Password</source>
        <translation>&amp;Mot de passe</translation>
    </message>
    <message>
        <location filename="../../src/shell/frmOpenChapter.cpp" line="293"/>
        <source>&amp;Repair Album</source>
        <translation>&amp;Réparer l’album</translation>
    </message>
    <message>
        <location filename="../../src/shell/frmOpenChapter.cpp" line="294"/>
        <source>&amp;Help</source>
        <translation>Ai&amp;de</translation>
    </message>
    <message>
        <location filename="../../src/shell/frmOpenChapter.cpp" line="295"/>
        <source>Lumibook &amp;Help (F1)</source>
        <translation>&amp;Aide de Lumibook (F1)</translation>
    </message>
    <message>
        <location filename="../../src/shell/frmOpenChapter.cpp" line="297"/>
        <source>&amp;About Lumibook</source>
        <translation>À &amp;propos de Lumibook</translation>
    </message>
    <message>
        <location filename="../../src/shell/frmOpenChapter.cpp" line="333"/>
        <source>Welcome to Lumibook!

Would you like to read a sample story? Lumibook keeps a copy of it in your own folder, so you can change it as you please.</source>
        <translation>Bienvenue dans Lumibook !

Voulez-vous lire une histoire d’exemple ? Lumibook en garde une copie dans votre propre dossier, pour que vous puissiez la modifier à votre guise.</translation>
    </message>
    <message>
        <location filename="../../src/shell/frmOpenChapter.cpp" line="384"/>
        <source>Lumibook cannot open %1 now.

Please go back to the chapter list first, then open the album again.</source>
        <translation>Lumibook ne peut pas ouvrir %1 maintenant.

Veuillez d’abord revenir à la liste des chapitres, puis ouvrir l’album à nouveau.</translation>
    </message>
    <message>
        <location filename="../../src/shell/frmOpenChapter.cpp" line="394"/>
        <source>Do you want to close %1 and open %2?</source>
        <translation>Voulez-vous fermer %1 et ouvrir %2 ?</translation>
    </message>
    <message>
        <location filename="../../src/shell/frmOpenChapter.cpp" line="476"/>
        <source>

Press F1 for Help</source>
        <translation>

Appuyez sur F1 pour obtenir de l’aide</translation>
    </message>
    <message>
        <location filename="../../src/shell/frmOpenChapter.cpp" line="488"/>
        <source>Please Create the first Chapter of your Album</source>
        <translation>Veuillez créer le premier chapitre de votre album</translation>
    </message>
    <message>
        <location filename="../../src/shell/frmOpenChapter.cpp" line="490"/>
        <source>Create &amp;New Chapter</source>
        <translation>Créer un &amp;nouveau chapitre</translation>
    </message>
    <message>
        <location filename="../../src/shell/frmOpenChapter.cpp" line="492"/>
        <source>Please load Pictures in this Album</source>
        <translation>Veuillez charger des images dans cet album</translation>
    </message>
    <message>
        <location filename="../../src/shell/frmOpenChapter.cpp" line="494"/>
        <source>&amp;Load Pictures</source>
        <translation>Char&amp;ger des images</translation>
    </message>
    <message>
        <location filename="../../src/shell/frmOpenChapter.cpp" line="495"/>
        <source>Please LOAD and INDEX Pictures</source>
        <translation>Veuillez CHARGER et INDEXER des images</translation>
    </message>
    <message>
        <location filename="../../src/shell/frmOpenChapter.cpp" line="497"/>
        <source>First Open or Create an Album</source>
        <translation>Ouvrez ou créez d’abord un album</translation>
    </message>
    <message>
        <location filename="../../src/shell/frmOpenChapter.cpp" line="498"/>
        <source>Please OPEN or CREATE an ALBUM</source>
        <translation>Veuillez OUVRIR ou CRÉER un ALBUM</translation>
    </message>
    <message>
        <location filename="../../src/shell/frmOpenChapter.cpp" line="551"/>
        <source>Create a new Album</source>
        <translation>Créer un nouvel album</translation>
    </message>
    <message>
        <location filename="../../src/shell/frmOpenChapter.cpp" line="563"/>
        <source>The album %1 cannot be written.</source>
        <translation>Impossible d’écrire l’album %1.</translation>
    </message>
    <message>
        <location filename="../../src/shell/frmOpenChapter.cpp" line="608"/>
        <source>No album opened yet</source>
        <translation>Aucun album ouvert pour l’instant</translation>
    </message>
    <message>
        <location filename="../../src/shell/frmOpenChapter.cpp" line="698"/>
        <source>Lumibook takes folders, picture files and albums (.alb) from this computer.</source>
        <translation>Lumibook accepte les dossiers, les fichiers d’images et les albums (.alb) de cet ordinateur.</translation>
    </message>
    <message>
        <location filename="../../src/shell/frmOpenChapter.cpp" line="700"/>
        <source>This cannot be dropped here.</source>
        <translation>Impossible de déposer ceci ici.</translation>
    </message>
    <message>
        <location filename="../../src/shell/frmOpenChapter.cpp" line="708"/>
        <source>Please drop one album at a time, without other files.</source>
        <translation>Veuillez déposer un seul album à la fois, sans autres fichiers.</translation>
    </message>
    <message>
        <location filename="../../src/shell/frmOpenChapter.cpp" line="714"/>
        <source>the pictures dropped are loaded into the open album.</source>
        <translation>les images déposées sont chargées dans l’album ouvert.</translation>
    </message>
    <message numerus="yes">
        <location filename="../../src/shell/frmOpenChapter.cpp" line="724"/>
        <source>%n of the files dropped cannot be loaded:</source>
        <translation>
            <numerusform>%n des fichiers déposés ne peut pas être chargé :</numerusform>
            <numerusform>%n des fichiers déposés ne peuvent pas être chargés :</numerusform>
        </translation>
    </message>
    <message>
        <location filename="../../src/shell/frmOpenChapter.cpp" line="858"/>
        <source>Please open an album first: </source>
        <translation>Veuillez d’abord ouvrir un album : </translation>
    </message>
    <message>
        <location filename="../../src/shell/frmOpenChapter.cpp" line="864"/>
        <source>the CD-ROM buffer settings belong to an album.</source>
        <translation>les réglages du tampon des CD-ROM appartiennent à un album.</translation>
    </message>
    <message>
        <location filename="../../src/shell/frmOpenChapter.cpp" line="874"/>
        <source>the password belongs to an album.</source>
        <translation>le mot de passe appartient à un album.</translation>
    </message>
    <message>
        <location filename="../../src/shell/frmOpenChapter.cpp" line="883"/>
        <source>the repair mends an album&apos;s chapters and paragraphs.</source>
        <translation>la réparation remet en état les chapitres et les paragraphes d’un album.</translation>
    </message>
</context>
<context>
    <name>frmOrganizeParagraphs</name>
    <message>
        <location filename="../../src/story/frmOrganizeParagraphs.cpp" line="16"/>
        <source>Paragraphs</source>
        <translation>Paragraphes</translation>
    </message>
    <message>
        <location filename="../../src/story/frmOrganizeParagraphs.cpp" line="20"/>
        <source>Go to previous paragraph</source>
        <translation>Aller au paragraphe précédent</translation>
    </message>
    <message>
        <location filename="../../src/story/frmOrganizeParagraphs.cpp" line="22"/>
        <source>Go to next paragraph</source>
        <translation>Aller au paragraphe suivant</translation>
    </message>
    <message>
        <location filename="../../src/story/frmOrganizeParagraphs.cpp" line="24"/>
        <source>    Previous          Chapter</source>
        <translation>    Chapitre          précédent</translation>
    </message>
    <message>
        <location filename="../../src/story/frmOrganizeParagraphs.cpp" line="25"/>
        <source>Go to previous chapter</source>
        <translation>Aller au chapitre précédent</translation>
    </message>
    <message>
        <location filename="../../src/story/frmOrganizeParagraphs.cpp" line="27"/>
        <source>Next Chapter</source>
        <translation>Chapitre suivant</translation>
    </message>
    <message>
        <location filename="../../src/story/frmOrganizeParagraphs.cpp" line="27"/>
        <source>Go to next chapter</source>
        <translation>Aller au chapitre suivant</translation>
    </message>
    <message>
        <location filename="../../src/story/frmOrganizeParagraphs.cpp" line="29"/>
        <source>MoveUp</source>
        <translation>Monter</translation>
    </message>
    <message>
        <location filename="../../src/story/frmOrganizeParagraphs.cpp" line="29"/>
        <source>Move selected paragraph one line up</source>
        <translation>Monter d’une ligne le paragraphe sélectionné</translation>
    </message>
    <message>
        <location filename="../../src/story/frmOrganizeParagraphs.cpp" line="31"/>
        <source>MoveDown</source>
        <translation>Descendre</translation>
    </message>
    <message>
        <location filename="../../src/story/frmOrganizeParagraphs.cpp" line="31"/>
        <source>Move selected paragraph one line down</source>
        <translation>Descendre d’une ligne le paragraphe sélectionné</translation>
    </message>
    <message>
        <location filename="../../src/story/frmOrganizeParagraphs.cpp" line="32"/>
        <source>Exit</source>
        <translation>Quitter</translation>
    </message>
</context>
<context>
    <name>frmPassword</name>
    <message>
        <location filename="../../src/store/frmPassword.cpp" line="29"/>
        <source>Change Password</source>
        <translation>Changer le mot de passe</translation>
    </message>
    <message>
        <location filename="../../src/store/frmPassword.cpp" line="33"/>
        <source>  Change Password</source>
        <translation>  Changer le mot de passe</translation>
    </message>
    <message>
        <location filename="../../src/store/frmPassword.cpp" line="36"/>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <location filename="../../src/store/frmPassword.cpp" line="40"/>
        <source>Enter Old Password</source>
        <translation>Ancien mot de passe</translation>
    </message>
    <message>
        <location filename="../../src/store/frmPassword.cpp" line="41"/>
        <source>Enter New Password</source>
        <translation>Nouveau mot de passe</translation>
    </message>
    <message>
        <location filename="../../src/store/frmPassword.cpp" line="42"/>
        <source>Confirm New Password</source>
        <translation>Confirmer le nouveau mot de passe</translation>
    </message>
    <message>
        <location filename="../../src/store/frmPassword.cpp" line="62"/>
        <source>Please confirm New Password correctly</source>
        <translation>Veuillez confirmer correctement le nouveau mot de passe</translation>
    </message>
    <message>
        <location filename="../../src/store/frmPassword.cpp" line="67"/>
        <source>Password too long (maximum 256 characters)</source>
        <translation>Mot de passe trop long (256 caractères au maximum)</translation>
    </message>
    <message>
        <location filename="../../src/store/frmPassword.cpp" line="72"/>
        <source>There is no means to retrieve a lost password

Please be sure to remember your password : </source>
        <translation>Il n’existe aucun moyen de retrouver un mot de passe perdu

Veillez à bien retenir votre mot de passe : </translation>
    </message>
    <message>
        <location filename="../../src/store/frmPassword.cpp" line="85"/>
        <source>Old Password is incorrect. Please try again</source>
        <translation>L’ancien mot de passe est incorrect. Veuillez réessayer</translation>
    </message>
</context>
<context>
    <name>frmPhotoData</name>
    <message>
        <location filename="../../src/photodata/frmPhotoData.cpp" line="18"/>
        <source>Photo Data</source>
        <translation>Données photo</translation>
    </message>
    <message>
        <location filename="../../src/photodata/frmPhotoData.cpp" line="19"/>
        <source>A photograph knows when, where and with what camera it was taken. Choose the characteristic each of these fills when pictures are loaded; a value chosen by hand is never replaced.</source>
        <translation>Une photo sait quand, où et avec quel appareil elle a été prise. Choisissez la caractéristique que chacune de ces données remplit au chargement des images ; une valeur choisie à la main n&apos;est jamais remplacée.</translation>
    </message>
    <message>
        <location filename="../../src/photodata/frmPhotoData.cpp" line="26"/>
        <source>&amp;Year taken:</source>
        <translation>&amp;Année de prise de vue :</translation>
    </message>
    <message>
        <location filename="../../src/photodata/frmPhotoData.cpp" line="26"/>
        <source>&amp;Season (month and hemisphere):</source>
        <translation>&amp;Saison (mois et hémisphère) :</translation>
    </message>
    <message>
        <location filename="../../src/photodata/frmPhotoData.cpp" line="27"/>
        <source>&amp;Town:</source>
        <translation>&amp;Ville :</translation>
    </message>
    <message>
        <location filename="../../src/photodata/frmPhotoData.cpp" line="27"/>
        <source>C&amp;ountry:</source>
        <translation>&amp;Pays :</translation>
    </message>
    <message>
        <location filename="../../src/photodata/frmPhotoData.cpp" line="27"/>
        <source>&amp;Keywords:</source>
        <translation>&amp;Mots-clés :</translation>
    </message>
    <message>
        <location filename="../../src/photodata/frmPhotoData.cpp" line="27"/>
        <source>&amp;People:</source>
        <translation>P&amp;ersonnes :</translation>
    </message>
    <message>
        <location filename="../../src/photodata/frmPhotoData.cpp" line="27"/>
        <source>C&amp;amera:</source>
        <translation>Appa&amp;reil :</translation>
    </message>
    <message>
        <location filename="../../src/photodata/frmPhotoData.cpp" line="36"/>
        <source>(none)</source>
        <translation>(aucune)</translation>
    </message>
    <message>
        <location filename="../../src/photodata/frmPhotoData.cpp" line="41"/>
        <source>characteristic %1</source>
        <translation>caractéristique %1</translation>
    </message>
    <message>
        <location filename="../../src/photodata/frmPhotoData.cpp" line="44"/>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <location filename="../../src/photodata/frmPhotoData.cpp" line="50"/>
        <source>From the &amp;Labels</source>
        <translation>D&apos;après les &amp;libellés</translation>
    </message>
    <message>
        <location filename="../../src/photodata/frmPhotoData.cpp" line="52"/>
        <source>Choose the characteristics whose labels name the data</source>
        <translation>Choisit les caractéristiques dont le libellé nomme la donnée</translation>
    </message>
    <message>
        <location filename="../../src/photodata/frmPhotoData.cpp" line="54"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <location filename="../../src/photodata/frmPhotoData.cpp" line="57"/>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>frmReloadPictures</name>
    <message numerus="yes">
        <location filename="../../src/catalogue/frmReloadPictures.cpp" line="24"/>
        <source>%n picture references updated</source>
        <translation>
            <numerusform>%n référence d&apos;image mise à jour</numerusform>
            <numerusform>%n références d&apos;images mises à jour</numerusform>
        </translation>
    </message>
    <message>
        <location filename="../../src/catalogue/frmReloadPictures.cpp" line="32"/>
        <location filename="../../src/catalogue/frmReloadPictures.cpp" line="44"/>
        <source>Reload Moved Pictures</source>
        <translation>Recharger les images déplacées</translation>
    </message>
    <message>
        <location filename="../../src/catalogue/frmReloadPictures.cpp" line="33"/>
        <source>Picture files were moved from :</source>
        <translation>Les fichiers d&apos;images ont été déplacés depuis :</translation>
    </message>
    <message>
        <location filename="../../src/catalogue/frmReloadPictures.cpp" line="35"/>
        <source>Old Reference</source>
        <translation>Ancienne référence</translation>
    </message>
    <message>
        <location filename="../../src/catalogue/frmReloadPictures.cpp" line="36"/>
        <source>To new folder :</source>
        <translation>Vers le nouveau dossier :</translation>
    </message>
    <message>
        <location filename="../../src/catalogue/frmReloadPictures.cpp" line="39"/>
        <source>Choose the directory containing the pictures to load</source>
        <translation>Choisissez le dossier contenant les images à charger</translation>
    </message>
    <message>
        <location filename="../../src/catalogue/frmReloadPictures.cpp" line="40"/>
        <source>New reference</source>
        <translation>Nouvelle référence</translation>
    </message>
    <message>
        <location filename="../../src/catalogue/frmReloadPictures.cpp" line="44"/>
        <source>Load the selected pictures in the database</source>
        <translation>Charge les images sélectionnées dans la base de données</translation>
    </message>
    <message>
        <location filename="../../src/catalogue/frmReloadPictures.cpp" line="45"/>
        <source>Exit</source>
        <translation>Quitter</translation>
    </message>
</context>
<context>
    <name>frmRepairAlbum</name>
    <message>
        <location filename="../../src/story/frmRepairAlbum.cpp" line="16"/>
        <source>Check and Repair Album</source>
        <translation>Vérifier et réparer l’album</translation>
    </message>
    <message>
        <location filename="../../src/story/frmRepairAlbum.cpp" line="20"/>
        <source>Proceed</source>
        <translation>Continuer</translation>
    </message>
    <message>
        <location filename="../../src/story/frmRepairAlbum.cpp" line="21"/>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <location filename="../../src/story/frmRepairAlbum.cpp" line="41"/>
        <source>Do you want to check and repair the links between Chapters and Paragraphs ?</source>
        <translation>Voulez-vous vérifier et réparer les liens entre les chapitres et les paragraphes ?</translation>
    </message>
    <message>
        <location filename="../../src/story/frmRepairAlbum.cpp" line="49"/>
        <source>1 paragraph relinked</source>
        <translation>1 paragraphe relié à nouveau</translation>
    </message>
    <message numerus="yes">
        <location filename="../../src/story/frmRepairAlbum.cpp" line="50"/>
        <source>%n paragraphs relinked</source>
        <translation>
            <numerusform>%n paragraphe relié à nouveau</numerusform>
            <numerusform>%n paragraphes reliés à nouveau</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location filename="../../src/story/frmRepairAlbum.cpp" line="53"/>
        <source>%n chapters restored</source>
        <translation>
            <numerusform>%n chapitre rétabli</numerusform>
            <numerusform>%n chapitres rétablis</numerusform>
        </translation>
    </message>
    <message>
        <location filename="../../src/story/frmRepairAlbum.cpp" line="53"/>
        <source>1 chapter restored</source>
        <translation>1 chapitre rétabli</translation>
    </message>
    <message>
        <location filename="../../src/story/frmRepairAlbum.cpp" line="55"/>
        <source>The album was sound</source>
        <translation>L’album était intact</translation>
    </message>
</context>
<context>
    <name>frmSelectImages</name>
    <message>
        <location filename="../../src/catalogue/frmSelectImages.cpp" line="20"/>
        <source>Select Image Files</source>
        <translation>Sélectionner des fichiers d&apos;images</translation>
    </message>
    <message>
        <location filename="../../src/catalogue/frmSelectImages.cpp" line="23"/>
        <source>Choose the directory containing the pictures to load</source>
        <translation>Choisissez le dossier contenant les images à charger</translation>
    </message>
    <message>
        <location filename="../../src/catalogue/frmSelectImages.cpp" line="27"/>
        <source>Indicates here the picture file types you want to load</source>
        <translation>Indiquez ici les types de fichiers d&apos;images à charger</translation>
    </message>
    <message>
        <location filename="../../src/catalogue/frmSelectImages.cpp" line="28"/>
        <source>Picture file types</source>
        <translation>Types de fichiers d&apos;images</translation>
    </message>
    <message>
        <location filename="../../src/catalogue/frmSelectImages.cpp" line="29"/>
        <source>At Random</source>
        <translation>Au hasard</translation>
    </message>
    <message>
        <location filename="../../src/catalogue/frmSelectImages.cpp" line="30"/>
        <source>Select </source>
        <translation>Sélectionner </translation>
    </message>
    <message>
        <location filename="../../src/catalogue/frmSelectImages.cpp" line="31"/>
        <source>Load the selected pictures in the database</source>
        <translation>Charge les images sélectionnées dans la base de données</translation>
    </message>
    <message>
        <location filename="../../src/catalogue/frmSelectImages.cpp" line="33"/>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>frmSuggestChapters</name>
    <message>
        <location filename="../../src/photodata/frmSuggestChapters.cpp" line="42"/>
        <source>Suggest Chapters from Pictures</source>
        <translation>Proposer des chapitres d&apos;après les images</translation>
    </message>
    <message>
        <location filename="../../src/photodata/frmSuggestChapters.cpp" line="43"/>
        <source>The pictures of the &amp;folder:</source>
        <translation>Les images du &amp;dossier :</translation>
    </message>
    <message>
        <location filename="../../src/photodata/frmSuggestChapters.cpp" line="47"/>
        <source>Folder</source>
        <translation>Dossier</translation>
    </message>
    <message>
        <location filename="../../src/photodata/frmSuggestChapters.cpp" line="48"/>
        <source>The pictures taken &amp;from:</source>
        <translation>Les images prises d&amp;u :</translation>
    </message>
    <message>
        <location filename="../../src/photodata/frmSuggestChapters.cpp" line="52"/>
        <source>First day</source>
        <translation>Premier jour</translation>
    </message>
    <message>
        <location filename="../../src/photodata/frmSuggestChapters.cpp" line="54"/>
        <source>&amp;to:</source>
        <translation>&amp;au :</translation>
    </message>
    <message>
        <location filename="../../src/photodata/frmSuggestChapters.cpp" line="58"/>
        <source>Last day</source>
        <translation>Dernier jour</translation>
    </message>
    <message>
        <location filename="../../src/photodata/frmSuggestChapters.cpp" line="61"/>
        <source>&amp;Propose</source>
        <translation>&amp;Proposer</translation>
    </message>
    <message>
        <location filename="../../src/photodata/frmSuggestChapters.cpp" line="63"/>
        <source>Group the pictures into events by the time and the distance between them</source>
        <translation>Regroupe les images en événements selon le temps et la distance qui les séparent</translation>
    </message>
    <message>
        <location filename="../../src/photodata/frmSuggestChapters.cpp" line="66"/>
        <source>Proposed chapters</source>
        <translation>Chapitres proposés</translation>
    </message>
    <message>
        <location filename="../../src/photodata/frmSuggestChapters.cpp" line="69"/>
        <source>&amp;Rename</source>
        <translation>&amp;Renommer</translation>
    </message>
    <message>
        <location filename="../../src/photodata/frmSuggestChapters.cpp" line="71"/>
        <source>&amp;Merge with Next</source>
        <translation>&amp;Fusionner avec le suivant</translation>
    </message>
    <message>
        <location filename="../../src/photodata/frmSuggestChapters.cpp" line="73"/>
        <source>&amp;Drop</source>
        <translation>É&amp;carter</translation>
    </message>
    <message>
        <location filename="../../src/photodata/frmSuggestChapters.cpp" line="78"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <location filename="../../src/photodata/frmSuggestChapters.cpp" line="80"/>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <location filename="../../src/photodata/frmSuggestChapters.cpp" line="130"/>
        <source>A gap of more than %1 hours, or a move of more than %2 km, starts a new chapter.</source>
        <translation>Un écart de plus de %1 heures, ou un déplacement de plus de %2 km, commence un nouveau chapitre.</translation>
    </message>
    <message>
        <location filename="../../src/photodata/frmSuggestChapters.cpp" line="148"/>
        <source>No picture there tells when it was taken.</source>
        <translation>Aucune image ici n&apos;indique quand elle a été prise.</translation>
    </message>
    <message numerus="yes">
        <location filename="../../src/photodata/frmSuggestChapters.cpp" line="149"/>
        <source>%n chapter(s) proposed.</source>
        <translation>
            <numerusform>%n chapitre proposé.</numerusform>
            <numerusform>%n chapitres proposés.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location filename="../../src/photodata/frmSuggestChapters.cpp" line="158"/>
        <source>%n picture(s)</source>
        <translation>
            <numerusform>%n image</numerusform>
            <numerusform>%n images</numerusform>
        </translation>
    </message>
    <message>
        <location filename="../../src/photodata/frmSuggestChapters.cpp" line="219"/>
        <source>Chapter Names must begin with a letter or a figure</source>
        <translation>Les noms de chapitre doivent commencer par une lettre ou un chiffre</translation>
    </message>
</context>
<context>
    <name>frmVistamo</name>
    <message>
        <location filename="../../src/reader/frmVistamo.cpp" line="65"/>
        <source>Edit Paragraph</source>
        <translation>Modifier le paragraphe</translation>
    </message>
    <message>
        <location filename="../../src/reader/frmVistamo.cpp" line="66"/>
        <source>Click to edit paragraph text and to filter pictures</source>
        <translation>Cliquez pour modifier le texte du paragraphe et filtrer les images</translation>
    </message>
    <message>
        <location filename="../../src/reader/frmVistamo.cpp" line="67"/>
        <source>Click to go back to previous chapter</source>
        <translation>Cliquez pour revenir au chapitre précédent</translation>
    </message>
    <message>
        <location filename="../../src/reader/frmVistamo.cpp" line="69"/>
        <source>Click to go back to previous paragraph</source>
        <translation>Cliquez pour revenir au paragraphe précédent</translation>
    </message>
    <message>
        <location filename="../../src/reader/frmVistamo.cpp" line="71"/>
        <source>Next Pictures</source>
        <translation>Images suivantes</translation>
    </message>
    <message>
        <location filename="../../src/reader/frmVistamo.cpp" line="71"/>
        <source>Click to see the next pictures</source>
        <translation>Cliquez pour voir les images suivantes</translation>
    </message>
    <message>
        <location filename="../../src/reader/frmVistamo.cpp" line="73"/>
        <source>Click to go to next paragraph</source>
        <translation>Cliquez pour aller au paragraphe suivant</translation>
    </message>
    <message>
        <location filename="../../src/reader/frmVistamo.cpp" line="75"/>
        <source>Click to go to next chapter</source>
        <translation>Cliquez pour aller au chapitre suivant</translation>
    </message>
    <message>
        <location filename="../../src/reader/frmVistamo.cpp" line="77"/>
        <source>Zoom Out</source>
        <translation>Zoom arrière</translation>
    </message>
    <message>
        <location filename="../../src/reader/frmVistamo.cpp" line="77"/>
        <source>Click to see more pictures on each screen</source>
        <translation>Cliquez pour voir plus d&apos;images sur chaque écran</translation>
    </message>
    <message>
        <location filename="../../src/reader/frmVistamo.cpp" line="79"/>
        <source>Zoom In</source>
        <translation>Zoom avant</translation>
    </message>
    <message>
        <location filename="../../src/reader/frmVistamo.cpp" line="79"/>
        <source>Click to view less (but bigger) images on one screen</source>
        <translation>Cliquez pour voir moins d&apos;images (mais plus grandes) sur un écran</translation>
    </message>
    <message>
        <location filename="../../src/reader/frmVistamo.cpp" line="81"/>
        <source>Hide</source>
        <translation>Masquer</translation>
    </message>
    <message>
        <location filename="../../src/reader/frmVistamo.cpp" line="81"/>
        <source>Click to hide the buttons (ESC=Exit)</source>
        <translation>Cliquez pour masquer les boutons (Échap = Quitter)</translation>
    </message>
    <message>
        <location filename="../../src/reader/frmVistamo.cpp" line="83"/>
        <source>Click to start autoview</source>
        <translation>Cliquez pour lancer le défilement automatique</translation>
    </message>
    <message>
        <location filename="../../src/reader/frmVistamo.cpp" line="84"/>
        <source>Refresh Selection</source>
        <translation>Actualiser la sélection</translation>
    </message>
    <message>
        <location filename="../../src/reader/frmVistamo.cpp" line="85"/>
        <source>Exit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <location filename="../../src/reader/frmVistamo.cpp" line="224"/>
        <source>Click to index picture</source>
        <translation>Cliquez pour indexer l&apos;image</translation>
    </message>
    <message>
        <location filename="../../src/reader/frmVistamo.cpp" line="229"/>
        <source>Click to edit image</source>
        <translation>Cliquez pour modifier l&apos;image</translation>
    </message>
    <message numerus="yes">
        <location filename="../../src/reader/frmVistamo.cpp" line="357"/>
        <source>%n images left</source>
        <translation>
            <numerusform>%n image restante</numerusform>
            <numerusform>%n images restantes</numerusform>
        </translation>
    </message>
    <message>
        <location filename="../../src/reader/frmVistamo.cpp" line="441"/>
        <source>Please enter delay in seconds : </source>
        <translation>Saisissez le délai en secondes : </translation>
    </message>
    <message>
        <location filename="../../src/reader/frmVistamo.cpp" line="442"/>
        <source>Autoview Mode</source>
        <translation>Défilement automatique</translation>
    </message>
    <message>
        <location filename="../../src/reader/frmVistamo.cpp" line="452"/>
        <source>Timer On</source>
        <translation>Minuterie activée</translation>
    </message>
    <message>
        <location filename="../../src/reader/frmVistamo.cpp" line="454"/>
        <source> (the longest delay is 32.767 seconds)</source>
        <translation> (le délai le plus long est de 32,767 secondes)</translation>
    </message>
    <message>
        <location filename="../../src/reader/frmVistamo.cpp" line="457"/>
        <source>Timer Off</source>
        <translation>Minuterie désactivée</translation>
    </message>
    <message>
        <location filename="../../src/reader/ReaderGrid.cpp" line="160"/>
        <source>%1 is an invalid picture
Do you want to delete it ?</source>
        <translation>%1 n&apos;est pas une image valide
Voulez-vous la supprimer ?</translation>
    </message>
    <message>
        <location filename="../../src/reader/ReaderNavigation.cpp" line="57"/>
        <source>Click HERE to create first paragraph of the new chapter &apos;%1&apos;</source>
        <translation>Cliquez ICI pour créer le premier paragraphe du nouveau chapitre « %1 »</translation>
    </message>
    <message>
        <location filename="../../src/reader/ReaderNavigation.cpp" line="98"/>
        <source>Index pictures</source>
        <translation>Indexer les images</translation>
    </message>
    <message>
        <location filename="../../src/reader/ReaderNavigation.cpp" line="98"/>
        <source>Show all pictures</source>
        <translation>Afficher toutes les images</translation>
    </message>
    <message>
        <location filename="../../src/reader/ReaderNavigation.cpp" line="100"/>
        <source>%1 from %2</source>
        <translation>%1 de %2</translation>
    </message>
</context>
</TS>
