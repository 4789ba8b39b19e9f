000 Manufacturer Olvane     No. 016 Equip Strovel    Version 3.2.009  FLEx 1007
010 Title Night Shoot                                                           
011 Client Olvane Pictures               Facility Bay Films                    
012 Shoot Date 12/05/04 Transfer Date 12/06/04 Opr     Asst     Bay             
013 Notes Dailies                                                               

100 Edit    3 to V12         Field A1 NTSC Split V12         Delay 00:00:00:00.0
110 Scene 12       Take 3        Cam Roll A001     Sound S01      10:00:00:00.0 
120 Scrpt Exterior, day                                                         
200 ACMAD 35 23.98 AB12     000050+00 000100+00 Key EASTM KU123456 000100+00 p  
300 1080  Assemble  VT01     At 01:00:00:00.0 For 00:00:04:08.0 Using           
301 Vid Std 1080Psf/24   Edit Out 01:00:04:08.0 TC Type 24                      
300 HDSRC 23.98 Fps A001     At 01:02:03:04.0 For 00:00:04:08.0 Using           
301 Vid Std 1080Psf/24   Edit Out 01:02:07:12.0 TC Type 24                      
300 NTSC  Assemble  VT01     At 01:00:00:00.0 For 00:00:04:10.0 Using           
301 Vid Std NTSC         Edit Out 01:00:04:10.0 TC Type 30N                     
400 Sound           S01      At 10:00:00:00.0 For 00:00:04:10.0 Using           
401 Vid Std 1080Psf/24   Edit Out 10:00:04:10.0 TC Type 30N                     
701 ASC_SOP(1.0    1.1    1.2   )( .0123  -.05     0     )(1.0    1.0    1.0   )
702 ASC_SAT 1.0   

100 Edit    4 to V1234       Field    NTSC Split V1234       Delay 00:00:00:00.0
110 Scene 13       Take 1        Cam Roll A002     Sound S01      10:00:10:00.0 
120 Scrpt Interior                                                              
201 Cine  3P 23.98 L1       000002000 000000052 Key EASTM KU123457 000125+10 p2 
300 1080  Assemble  VT01     At 01:00:10:00.0 For 00:00:02:04.0 Using           
301 Vid Std 1080Psf/24   Edit Out 01:00:12:04.0 TC Type 24                      
300 HDSRC 23.98 Fps A002     At 05:06:07:08.0 For 00:00:02:04.0 Using           
301 Vid Std 1080Psf/24   Edit Out 05:06:09:12.0 TC Type 24                      
300 NTSC  Assemble  VT01     At 01:00:10:00.0 For 00:00:02:05.0 Using           
301 Vid Std NTSC         Edit Out 01:00:12:05.0 TC Type 30N                     
400 Sound           S01      At 10:00:10:00.0 For 00:00:02:05.0 Using           
401 Vid Std 1080Psf/24   Edit Out 10:00:12:05.0 TC Type 30N                     

100 Edit    5 to V1          Field A1 NTSC Split V1          Delay 00;00;00;00,0
110 Scene 14       Take 2        Cam Roll A003     Sound S02      10;00;20;00,0 
120 Scrpt Car                                                                   
201 Cine  2P 23.98 L2       000001000 000000240 Key EASTM KU123458 000200+04 p  
300 1080  Assemble  VT01     At 01;00;20;08.0 For 00;00;02;04.0 Using           
301 Vid Std 1080Psf/24   Edit Out 01;00;22;12,0 TC Type 24                      
300 HDSRC 23.98 Fps A003     At 09;10;11;12.0 For 00;00;02;04.0 Using           
301 Vid Std 1080Psf/24   Edit Out 09;10;13;16.0 TC Type 24                      
300 NTSC  Assemble  VT01     At 01;00;20;10,0 For 00;00;02;05,0 Using           
301 Vid Std NTSC         Edit Out 01;00;22;15,0 TC Type 30D                     
400 Sound           S02      At 10;00;20;00,0 For 00;00;02;02,0 Using           
401 Vid Std 1080Psf/24   Edit Out 10;00;22;02,0 TC Type 30D                     

100 Edit    6 to V12         Field    NTSC Split V12         Delay 00:00:00:00.0
110 Scene 15       Take 1        Cam Roll B001     Sound S02      10:00:30:00.0 
120 Scrpt Street                                                                
200 Cine  16 23.98 L3       000187+08 000010+05 Key EASTM KJ220011 000010&05 p1 
300 1080  Assemble  VT01     At 01:00:30:12.0 For 00:00:01:04.0 Using           
301 Vid Std 1080Psf/24   Edit Out 01:00:31:16.0 TC Type 24                      
300 HDSRC 23.98 Fps B001     At 13:14:15:16.0 For 00:00:01:04.0 Using           
301 Vid Std 1080Psf/24   Edit Out 13:14:16:20.0 TC Type 24                      
300 NTSC  Assemble  VT01     At 01:00:30:15.0 For 00:00:01:05.0 Using           
301 Vid Std NTSC         Edit Out 01:00:31:20.0 TC Type 30N                     
400 Sound           S02      At 10:00:30:00.0 For 00:00:01:05.0 Using           
401 Vid Std 1080Psf/24   Edit Out 10:00:31:05.0 TC Type 30N                     
701 ASC_SOP(                    )( 0       0       0     )(                    )
702 ASC_SAT 0.9   

100 Edit    7 to  12         Field A1 NTSC Split  12         Delay 00:00:00:00.0
110 Scene 16       Take 1        Cam Roll WILD     Sound S03      10:00:40:00.0 
120 Scrpt Ambience                                                              
300 1080  Assemble  VT01     At 01:00:40:16.0 For 00:00:01:04.0 Using           
301 Vid Std 1080Psf/24   Edit Out 01:00:41:20.0 TC Type 24                      
300 HDSRC 23.98 Fps WILD     At 17:18:19:20.0 For 00:00:01:04.0 Using           
301 Vid Std 1080Psf/24   Edit Out 17:18:21:00.0 TC Type 24                      
300 NTSC  Assemble  VT01     At 01:00:40:20.0 For 00:00:01:05.0 Using           
301 Vid Std NTSC         Edit Out 01:00:41:25.0 TC Type 30N                     
400 Sound           S03      At 10:00:40:00.0 For 00:00:01:05.0 Using           
401 Vid Std 1080Psf/24   Edit Out 10:00:41:05.0 TC Type 30N                     

100 Edit    8 to V           Field A1 NTSC Split V           Delay 00:00:00:00.0
110 Scene 17       Take 4        Cam Roll A004     Sound MOS                    
120 Scrpt Insert                                                                
200 ACMAD 35 23.98 AB12     000090+00 000400+08 Key EASTM KU123460 000400+08 p  
300 1080  Assemble  VT01     At 01:00:50:20.0 For 00:00:01:04.0 Using           
301 Vid Std 1080Psf/24   Edit Out 01:00:52:00.0 TC Type 24                      
300 HDSRC 23.98 Fps A004     At 21:22:23:20.0 For 00:00:01:04.0 Using           
301 Vid Std 1080Psf/24   Edit Out 21:22:25:00.0 TC Type 24                      
300 NTSC  Assemble  VT01     At 01:00:50:25.0 For 00:00:01:05.0 Using           
301 Vid Std NTSC         Edit Out 01:00:52:00.0 TC Type 30N                     
401 Vid Std 1080Psf/24   Edit Out               TC Type 30N                     
